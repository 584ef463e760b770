#pragma once
// What the form resource cannot say by itself: font sizes in pixels (the window is drawn at fixed
// pixel sizes, whatever the screen's dpi) and panels painted in the window colour.

class QWidget;

namespace pelicon::app {

// Applies the dynamic properties of the form resource to `form` and every widget inside it:
//   pixelSize (int)      the font's character height in pixels;
//   windowColour (bool)  the widget paints its background in the system window colour;
//   keepOnOneLine (bool) a label's caption stays on one line: where the font runs a little wider
//                        than the one the form was drawn with, the spaces between words close up.
void ApplyFormLook(QWidget* form);

}  // namespace pelicon::app
