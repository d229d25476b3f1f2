// The About screen and the tutorial start of the help menu.
#pragma once

// Shows the splash form modally as the About screen; nothing while another command runs.
void SHOW_ABOUT_SCREEN();
// Opens page 1 of section 1 of chapter 1.
void START_TUTORIAL();
