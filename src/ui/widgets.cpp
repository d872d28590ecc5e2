// SPDX-FileCopyrightText: 2026 The Quintrel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/widgets.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

BevelPanel::BevelPanel(const QColor& colour, Bevel outer, Bevel inner, int width, QWidget* parent)
    : QFrame(parent), m_colour(colour), m_outer(outer), m_inner(inner), m_width(width) {
    setAutoFillBackground(false);
    // The panel covers every pixel it owns, so a change on it (a card turned) repaints
    // the panel alone and not the window behind it.
    setAttribute(Qt::WA_OpaquePaintEvent, colour.alpha() == 255);
}

void BevelPanel::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), m_colour);
    // A repaint inside the felt (a card, a label) leaves the bevels as they are.
    if (rect().adjusted(2 * m_width, 2 * m_width, -2 * m_width, -2 * m_width).contains(event->rect()))
        return;
    // Bevels are drawn in the desktop's fixed highlight and shadow colours, whatever
    // the panel's own colour, so they show on a black panel too.
    const QColor light(255, 255, 255);
    const QColor dark(128, 128, 128);
    auto bevel = [&](QRect r, Bevel kind) {
        const QColor topLeft = kind == Bevel::Raised ? light : dark;
        const QColor bottomRight = kind == Bevel::Raised ? dark : light;
        for (int i = 0; i < m_width; ++i) {
            p.setPen(topLeft);
            p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
            p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
            p.setPen(bottomRight);
            p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
            p.drawLine(r.right(), r.top(), r.right(), r.bottom());
            r.adjust(1, 1, -1, -1);
        }
        return r;
    };
    QRect r = bevel(rect(), m_outer);
    bevel(r, m_inner);
}

void ClickImage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QLabel::mousePressEvent(event);
}

void ClickImage::paintEvent(QPaintEvent* event) {
    // A picture that fills the label exactly (a card) is drawn as it is, without the
    // label's frame and alignment work, which draws the same pixels.
    const QPixmap picture = pixmap();
    if (picture.isNull() || !isEnabled() || frameShape() != QFrame::NoFrame || margin() != 0 ||
        testAttribute(Qt::WA_StyleSheetTarget) ||
        picture.deviceIndependentSize() != QSizeF(contentsRect().size())) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.drawPixmap(contentsRect().topLeft(), picture);
}

void ClickImage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const bool click = m_pressed && rect().contains(event->position().toPoint());
        m_pressed = false;
        if (click)
            emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this)) {
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        b->setIconSize(QSize(7, 7));
    }
    m_up->setObjectName("up");
    m_down->setObjectName("down");
    connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void UpDown::SetRange(int minimum, int maximum, int increment) {
    m_minimum = minimum;
    m_maximum = maximum;
    m_increment = increment;
    m_position = std::clamp(m_position, minimum, maximum);
}

void UpDown::Step(int direction) {
    if (!isEnabled())
        return;
    // The step starts from the text as shown, which other code may have changed.
    bool ok = false;
    const int shown = m_edit ? m_edit->text().toInt(&ok) : m_position;
    const int from = ok ? shown : m_position;
    emit changing();
    m_position = std::clamp(from + direction * m_increment, m_minimum, m_maximum);
    if (m_edit)
        m_edit->setText(QString::number(m_position));
    emit clicked(direction);
}

void UpDown::resizeEvent(QResizeEvent*) {
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}

QFont PixelFont(const QString& family, int pixelSize, bool bold) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void SetLabelText(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

QString BoundedText(const QString& text, qsizetype maxChars) {
    if (text.size() <= maxChars)
        return text;
    qsizetype length = maxChars;
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length) + QChar(0x2026);
}

void SetLabelTextWithin(QLabel* label, const QString& text, int width) {
    const QString bounded = BoundedText(text);
    const QString shown = label->fontMetrics().elidedText(bounded, Qt::ElideRight, width);
    label->setTextFormat(Qt::PlainText);
    SetLabelText(label, shown);
    label->setToolTip(shown == text ? QString() : Qt::convertFromPlainText(bounded, Qt::WhiteSpaceNormal));
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    // A text already set in that colour is left alone: a new palette repaints the widget.
    bool same = widget->testAttribute(Qt::WA_SetPalette);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        same = same && palette.isBrushSet(group, QPalette::WindowText) &&
               palette.color(group, QPalette::WindowText) == colour;
    if (same)
        return;
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void CentreOnScreen(QWidget* window) {
    QRect frame = window->frameGeometry();
    frame.moveCenter(window->screen()->geometry().center());
    // A window as large as the screen keeps its title bar and top left corner on it.
    const QRect area = window->screen()->availableGeometry();
    frame.moveTopLeft(QPoint(
        std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())),
        std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()))));
    window->move(frame.topLeft());
}

QWidget* ScrollingPage(QWidget* window, QSize size, const QColor& background) {
    auto* page = new QWidget;
    page->setObjectName("FitPage");
    page->setFixedSize(size);
    PaintBackground(page, background);
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName("FitScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    scroll->setMinimumSize(48, 48);
    PaintBackground(scroll, background);
    auto* whole = new QVBoxLayout(window);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(scroll);
    return page;
}

void FitOnScreen(QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    // The platform's window, so that its frame is known where the platform knows it
    // before the window is shown.
    window->winId();
    const QSize frame = window->frameGeometry().size() - window->size();
    const QSize room = screen->availableGeometry().size() - frame;
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room));
}

void PaintBackground(QWidget* widget, const QColor& colour) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

bool PressFocusedButtonOnly(QWidget* dialog, QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto* button = qobject_cast<QPushButton*>(dialog->focusWidget()); button && button->isEnabled())
            button->click();
        event->accept();
        return true;
    default:
        return false;
    }
}
