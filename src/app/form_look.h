#pragma once
// What the form resource cannot say by itself: font sizes in pixels (the window is drawn at fixed
// pixel sizes, whatever the screen's dpi) and panels painted in the window colour.

#include <QFont>
#include <QObject>
#include <optional>

class QPalette;
class QWidget;

namespace pelicon::app {

// The window's own light colours, whatever the desktop's: the system colours of a light desktop
// (button face, window, text, hyperlink), so that the fixed red, navy, blue, green and maroon texts
// and the black status line read as designed on a dark desktop too.
QPalette FormPalette();

// Applies the dynamic properties of the form resource to `form` and every widget inside it:
//   pixelSize (int)      the font's character height in pixels;
//   windowColour (bool)  the widget paints its background in the system window colour;
//   keepOnOneLine (bool) a label's caption stays on one line: where the font runs a little wider
//                        than the one the form was drawn with, the spaces between words close up.
void ApplyFormLook(QWidget* form);

// While it lives, the look takes effect as the form resource builds `form`: a pixelSize or
// windowColour property as soon as it is set, which is before the widget's own controls are made;
// and once the form has its font, that font is the application's, so that every control is laid
// out in the font it keeps from the start. Otherwise each would be laid out first in the
// application's font (pages are filled before they are put in the form, and a line edit lays out
// its empty text in the application's font before its own), then in the form's, then in its own
// size: a font looked up for each, only to be dropped. The application's font is given back at the
// end. ApplyFormLook afterwards still gives the whole look, whatever the order of the properties.
class FormLookWhileBuilding final : public QObject {
 public:
  explicit FormLookWhileBuilding(QWidget* form);
  ~FormLookWhileBuilding() override;
  FormLookWhileBuilding(const FormLookWhileBuilding&) = delete;
  FormLookWhileBuilding& operator=(const FormLookWhileBuilding&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* form_;
  std::optional<QFont> application_font_;  // while the form's font stands in for it
};

}  // namespace pelicon::app
