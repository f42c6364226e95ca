#pragma once
// The toolkit's own texts (the buttons and labels of the file dialogs and
// message boxes) in Simplified Chinese, whatever the desktop's language: the
// program's users read Chinese.

namespace gui {

// False when the translations are not installed; the texts then stay English.
bool loadChineseTranslations();

}  // namespace gui
