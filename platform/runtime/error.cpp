#include "platform/runtime/error.h"

#include <unordered_map>

namespace rt {

Error::Error(int32_t number, std::string description, std::string source)
    : number_(number), description_(std::move(description)), source_(std::move(source)) {
    if (description_.empty()) description_ = error_text(number);
}

std::string error_text(int32_t number) {
    static const std::unordered_map<int32_t, const char*> texts = {
        {3, "Return without GoSub"},
        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},
        {7, "Out of memory"},
        {9, "Subscript out of range"},
        {10, "This array is fixed or temporarily locked"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {14, "Out of string space"},
        {28, "Out of stack space"},
        {52, "Bad file name or number"},
        {53, "File not found"},
        {54, "Bad file mode"},
        {55, "File already open"},
        {57, "Device I/O error"},
        {58, "File already exists"},
        {59, "Bad record length"},
        {61, "Disk full"},
        {62, "Input past end of file"},
        {63, "Bad record number"},
        {64, "Bad file name"},
        {67, "Too many files"},
        {68, "Device unavailable"},
        {70, "Permission denied"},
        {71, "Disk not ready"},
        {74, "Can't rename with different drive"},
        {75, "Path/File access error"},
        {76, "Path not found"},
        {91, "Object variable or With block variable not set"},
        {94, "Invalid use of Null"},
        {340, "Control array element does not exist"},
        {360, "Object already loaded"},
        {380, "Invalid property value"},
        {381, "Invalid property array index"},
        {383, "Property is read-only"},
        {394, "Property is write-only"},
        {400, "Form already displayed; can't show modally"},
        {401, "Can't show non-modal form when modal form is displayed"},
        {438, "Object doesn't support this property or method"},
        {481, "Invalid picture"},
        {482, "Printer error"},
    };
    auto it = texts.find(number);
    return it == texts.end() ? std::string() : std::string(it->second);
}

void raise(int32_t number, std::string description, std::string source) {
    throw Error(number, std::move(description), std::move(source));
}

ErrObject& Err() {
    static ErrObject err;
    return err;
}

}  // namespace rt
