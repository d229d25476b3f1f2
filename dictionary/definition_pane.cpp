// The second definition pane (picText with vscText) and the definition's scroll repaint.
#include "dictionary/dictionary_form.h"

#include "platform/runtime/error.h"
#include "textengine/dictionary_layout.h"

void Dictionary_form::SetupTextPane() {}
void Dictionary_form::PaintDefinitionPane(const std::string&) {}
void Dictionary_form::vscText_Change() {}
void Dictionary_form::picText_MouseDown(int16_t, int16_t, float, float) {}
void Dictionary_form::picText_MouseMove(int16_t, int16_t, float, float) {}
void Dictionary_form::VScroll1_Change() {
    RT_SKIP(textengine::repaint_definition(pane));
}
