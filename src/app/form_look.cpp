#include "app/form_look.h"

#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace pelicon::app {
namespace {

// How far the word spacing of a one-line caption may close up.
constexpr int kMostNarrowing = 3;

constexpr char kPixelSize[] = "pixelSize";
constexpr char kWindowColour[] = "windowColour";
constexpr char kKeepOnOneLine[] = "keepOnOneLine";

void KeepOnOneLine(QLabel* label) {
  const int room = label->contentsRect().width() - 2 * label->margin();
  QFont font = label->font();
  for (int narrowing = 1; narrowing <= kMostNarrowing &&
                          QFontMetrics(font).horizontalAdvance(label->text()) > room;
       ++narrowing) {
    font.setWordSpacing(-narrowing);
  }
  label->setFont(font);
}

// The pixel size and the window colour of `widget`; setting the same again changes nothing.
void ApplySizeAndColour(QWidget* widget) {
  const QVariant pixels = widget->property(kPixelSize);
  if (pixels.isValid()) {
    QFont font = widget->font();
    font.setPixelSize(pixels.toInt());
    widget->setFont(font);
  }
  if (widget->property(kWindowColour).toBool()) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
  }
}

// Whether some of `widget` lies within its window.
bool InSight(const QWidget* widget) {
  const QWidget* window = widget->window();
  return window->rect().intersects(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
}

// Fits a caption to one line once its label comes into sight, in the part of the window that
// unfolds: measuring it loads the label's font, which nothing else needs before then.
class KeepOnOneLineInSight final : public QObject {
 public:
  explicit KeepOnOneLineInSight(QLabel* label) : QObject(label), label_(label) {
    label->window()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize && InSight(label_)) {
      watched->removeEventFilter(this);
      KeepOnOneLine(label_);
      deleteLater();
    }
    return false;
  }

 private:
  QLabel* label_;
};

void ApplyLook(QWidget* widget) {
  ApplySizeAndColour(widget);
  if (auto* label = qobject_cast<QLabel*>(widget); label && label->property(kKeepOnOneLine).toBool()) {
    if (InSight(label)) {
      KeepOnOneLine(label);
    } else {
      new KeepOnOneLineInSight(label);
    }
  }
}

}  // namespace

QPalette FormPalette() {
  const QColor black(0, 0, 0);
  const QColor white(255, 255, 255);
  const QColor button_face(240, 240, 240);
  const QColor grey_text(109, 109, 109);
  QPalette palette(black, button_face, white, QColor(160, 160, 160), QColor(160, 160, 160), black,
                   white, white, button_face);
  palette.setColor(QPalette::Midlight, QColor(227, 227, 227));
  palette.setColor(QPalette::Shadow, QColor(105, 105, 105));
  palette.setColor(QPalette::AlternateBase, QColor(245, 245, 245));
  palette.setColor(QPalette::Highlight, QColor(0, 120, 215));
  palette.setColor(QPalette::HighlightedText, white);
  palette.setColor(QPalette::Link, QColor(0, 102, 204));
  palette.setColor(QPalette::LinkVisited, QColor(0, 102, 204));
  palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
  palette.setColor(QPalette::ToolTipText, black);
  palette.setColor(QPalette::PlaceholderText, grey_text);
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, grey_text);
  }
  palette.setColor(QPalette::Disabled, QPalette::Base, button_face);
  palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(204, 204, 204));
  return palette;
}

void ApplyFormLook(QWidget* form) {
  // Outer widgets first, so that inner ones start from the sizes they inherit.
  ApplyLook(form);
  for (QWidget* widget : form->findChildren<QWidget*>()) ApplyLook(widget);
}

FormLookWhileBuilding::FormLookWhileBuilding(QWidget* form) : form_(form) {
  // Pages are made before anything links them to the form: only the application sees them then.
  QCoreApplication::instance()->installEventFilter(this);
}

FormLookWhileBuilding::~FormLookWhileBuilding() {
  QCoreApplication::instance()->removeEventFilter(this);
  // From then on Qt takes the application's font as the program's choice: a change of the
  // desktop's font while the program runs no longer reaches the dialogs.
  if (application_font_) QApplication::setFont(*application_font_);
}

bool FormLookWhileBuilding::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::DynamicPropertyChange || !watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
  if (name != kPixelSize && name != kWindowColour) return false;
  ApplySizeAndColour(widget);
  if (widget == form_ && name == kPixelSize) {
    if (!application_font_) application_font_ = QApplication::font();
    QApplication::setFont(form_->font());
  }
  return false;
}

}  // namespace pelicon::app
