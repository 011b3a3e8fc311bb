// The text box recorder hook.
#include "graphics/TextBoxes.h"

TextBoxRecorder* gTextBoxRecorder = nullptr;

void SetTextBoxRecorder(TextBoxRecorder* recorder) { gTextBoxRecorder = recorder; }

TextBoxRecorder* InstalledTextBoxRecorder() { return gTextBoxRecorder; }
