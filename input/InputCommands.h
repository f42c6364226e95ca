#pragma once
// What the input window's buttons and marketplace boxes do.

#include <functional>
#include <string>
#include <vector>

#include "base/Outcome.h"

namespace input {

// The window is made: its skin goes on, the pages opened from now on show
// what its edit boxes hold, and the preview opens where it was kept open.
void windowCreated();
// A marketplace box was clicked (it has already toggled): the two boxes exclude each other.
void sundokClicked();
void veloraClicked();
// Reads the chosen file into the product picture.
void loadPictureClicked();
// Ctrl+V, or 粘贴图片 in the picture button's menu: the picture or the picture
// file on the clipboard becomes the product picture.
void pastePicture();
// The picture button's menu (a right click on it): 加载图片… and 粘贴图片.
void pictureMenuAsked();
// Files dropped on the window: a sheet opens the window that makes its pages,
// as it does when dropped on the program; a picture loads as 加载图片 loads one.
void filesDropped(const std::vector<std::string>& paths);
// How a dropped sheet is opened: by default the program started again with it,
// as a sheet dropped on the program starts it. Tests set their own (empty: the default).
using SheetOpener = std::function<base::Done(const std::string& sheetPath)>;
void setSheetOpener(SheetOpener opener);
// Opens the page of the ticked marketplace.
void generateClicked();
// The 实时预览 box clicked: opens or closes the preview, and keeps the choice for the next run.
void previewClicked();
// One of the six fields changed: the preview follows.
void fieldChanged();
// The person closes the input window: the preview goes with it.
void windowClosed();

}  // namespace input
