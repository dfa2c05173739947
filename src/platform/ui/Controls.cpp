// Panels, bevels, speed buttons and the tool bar row.
#include "ui/Controls.h"

#include "ui/ErrorRouting.h"
#include "ui/Fonts.h"

#include <QPainter>

namespace ui {

namespace {
void fill(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
} // namespace

Panel::Panel(QWidget* parent, const QColor& colour, const QString& name) : QWidget(parent) {
    setObjectName(name);
    fill(this, colour);
}

Bevel::Bevel(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Bevel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, height() - 2, width() - 1, height() - 2);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}

SpeedButton::SpeedButton(QWidget* parent, const QString& name, int width, int height) : QToolButton(parent) {
    setObjectName(name);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(width, height);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ui::connect(this, &QToolButton::clicked, this, [this] { Click(); });
}

void SpeedButton::Click() {
    if (OnClick) OnClick(this);
}

void SpeedButton::setToolbarLook() {
    setFont(msSansSerif(11, true));
    // Navy while the button works; the disabled group keeps the style's greyed text, so a
    // disabled button looks disabled.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Active, QPalette::ButtonText, navy());
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, navy());
    setPalette(palette);
}

ToolBar::ToolBar(QWidget* parent, const QString& name, const QColor& colour) : QWidget(parent) {
    setObjectName(name);
    fill(this, colour);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_row->addStretch(1);
}

void ToolBar::addControl(QWidget* control) {
    m_row->insertWidget(m_row->count() - 1, control, 0, Qt::AlignTop | Qt::AlignLeft);
}

void ToolBar::addDivider(const QString& name, int width) {
    auto* divider = new QWidget(this);
    divider->setObjectName(name);
    divider->setFixedSize(width, 26);
    addControl(divider);
}

} // namespace ui
