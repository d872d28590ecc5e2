// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <QFrame>
#include <QLabel>
#include <QWidget>

class QToolButton;

// A panel edged by an outer and an inner bevel, each raised or lowered, as the
// table's felt and the double-up window's frame are drawn.
class BevelPanel : public QFrame {
    Q_OBJECT
  public:
    enum class Bevel { Raised, Lowered };
    BevelPanel(const QColor& colour, Bevel outer, Bevel inner, int width, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor m_colour;
    Bevel m_outer;
    Bevel m_inner;
    int m_width;
};

// A picture that can be clicked (the cards, the About picture): `clicked` comes when the
// left button is pressed and released on it, so a press dragged off it does nothing.
class ClickImage : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    bool m_pressed = false;
};

// An up-down spinner attached to a text: a pair of arrow buttons that step a position
// between a minimum and a maximum without wrapping. A step starts from the attached
// text as shown. Each press announces `changing`, then writes the new position into
// the text, then announces `clicked`.
class UpDown : public QWidget {
    Q_OBJECT
  public:
    UpDown(QWidget* parent = nullptr);
    void SetRange(int minimum, int maximum, int increment);
    void SetAssociate(class QLineEdit* edit) { m_edit = edit; }
    int Position() const { return m_position; }
    // One step up (direction 1) or down (-1), as a press of an arrow does.
    void Step(int direction);

  signals:
    void changing();
    void clicked(int direction);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QToolButton* m_up;
    QToolButton* m_down;
    class QLineEdit* m_edit = nullptr;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_increment = 1;
    int m_position = 0;
};

// A font asked for by its family at a character height in pixels, so the windows
// keep their layout whatever the screen's font size.
QFont PixelFont(const QString& family, int pixelSize, bool bold = false);
// Sets a label's text and sizes the label to it.
void SetLabelText(QLabel* label, const QString& text);
// At most maxChars characters of text, a pair of surrogates never cut, followed by an
// ellipsis when text is longer: what is shown of a text that may be of any length (a
// hand-made profile's name), so that no box or label ever lays the whole of it out.
QString BoundedText(const QString& text, qsizetype maxChars = 256);
// Sets a label's text as plain text and sizes the label to it, cut with an ellipsis
// at the end to at most width pixels. A text cut short shows whole as the label's
// tooltip (bounded as BoundedText bounds it); otherwise the label has none. Only a
// bounded part of the text is ever measured, whatever its length.
void SetLabelTextWithin(QLabel* label, const QString& text, int width);
// Sets the colour a widget's text is drawn in.
void SetTextColour(QWidget* widget, const QColor& colour);
// Centres a window on its screen, frame included; one larger than the screen's free
// area keeps its top left corner on it.
void CentreOnScreen(QWidget* window);
// The page, `size` large and filled with `background`, that a window's parts are laid out
// on by hand, in a scroll area that fills the window: given less room than the page (a
// screen too small for it, a narrow band beside the table), the window shows what fits
// and its parts scroll.
QWidget* ScrollingPage(QWidget* window, QSize size, const QColor& background);
// A window larger than its screen's free area, frame included, is cut to that area (its
// ScrollingPage then scrolls). Call before it is shown.
void FitOnScreen(QWidget* window);
// Fills the widget's background with the colour.
void PaintBackground(QWidget* widget, const QColor& colour);
// For dialogs without a Cancel or default button: swallows Escape, and lets Enter
// press only a focused, enabled button. True when the key was one of those two.
bool PressFocusedButtonOnly(QWidget* dialog, QKeyEvent* event);
