#pragma once
// What the input window's buttons and marketplace boxes do.

namespace input {

// The window is made: its skin goes on, the pages opened from now on show
// what its edit boxes hold, and the preview opens where it was kept open.
void windowCreated();
// A marketplace box was clicked (it has already toggled): the two boxes exclude each other.
void sundokClicked();
void veloraClicked();
// Reads the chosen file into the product picture.
void loadPictureClicked();
// Opens the page of the ticked marketplace.
void generateClicked();
// The 实时预览 box clicked: opens or closes the preview, and keeps the choice for the next run.
void previewClicked();
// One of the six fields changed: the preview follows.
void fieldChanged();
// The person closes the input window: the preview goes with it.
void windowClosed();

}  // namespace input
