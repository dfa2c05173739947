// TNumEdit: value, properties, focus, range check, mouse and painting. The character
// filter and clipboard handling are in NumEditFilter.cpp.
#include "forms/NumEdit.h"

#include "format/FormatSettings.h"
#include "ui/Beep.h"
#include "ui/ErrorRouting.h"
#include "ui/Focus.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace {
// QLineEdit's own space between the contents rectangle and its text.
constexpr int NativeHorizontalMargin = 2;
constexpr int MaxDecimals = 18;

Qt::Alignment nativeAlignment(TAlignment alignment) {
    switch (alignment) {
    case TAlignment::taLeftJustify: return Qt::AlignLeft | Qt::AlignTop;
    case TAlignment::taCenter: return Qt::AlignHCenter | Qt::AlignTop;
    case TAlignment::taRightJustify: break;
    }
    return Qt::AlignRight | Qt::AlignTop;
}
} // namespace

TNumEdit::TNumEdit(QWidget* owner) : QLineEdit(owner) {
    QLineEdit::setAlignment(nativeAlignment(m_alignment));
    setAcceptDrops(false);   // dropped text would bypass the character filter
    ui::connect(this, &QLineEdit::textChanged, this, [this] { if (OnChange) OnChange(this); });
    setValue(0);
}

double TNumEdit::TextToValue(const QString& text) {
    const QChar decimal = formatting::separators().decimal;
    QString digits = QStringLiteral("0");
    bool seenDecimal = false;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
        else if (c == decimal && !seenDecimal) { digits += c; seenDecimal = true; }
    }
    double value = formatting::textToFloat(digits).value_or(0.0);
    if (digits != QLatin1String("0") && text.startsWith(QLatin1Char('-'))) value = -value;
    return value;
}

double TNumEdit::Value() const { return TextToValue(text()); }

void TNumEdit::setValue(double value) {
    setText(formatting::formatFixed(value, m_decimals));
    if (hasFocus()) selectAll();
    update();
}

QString TNumEdit::FixedForm() const { return formatting::formatFixed(Value(), m_decimals); }

QString TNumEdit::DisplayForm() const {
    return m_showSeparator ? formatting::formatNumber(Value(), m_decimals) : FixedForm();
}

void TNumEdit::setDecimals(int decimals) {
    m_decimals = static_cast<quint8>(std::clamp(decimals, 0, MaxDecimals));
    setValue(Value());
}

void TNumEdit::setAlignment(TAlignment alignment) {
    if (alignment == m_alignment) return;
    m_alignment = alignment;
    QLineEdit::setAlignment(nativeAlignment(alignment));
    if (hasFocus()) selectAll();
    update();
}

void TNumEdit::setShowSeparator(bool show) {
    if (show == m_showSeparator) return;
    m_showSeparator = show;
    update();
}

void TNumEdit::focusInEvent(QFocusEvent* event) {
    // Coming back to a window whose focused field was never left is not entering the
    // field: the text being typed and its caret stay as they were.
    if (m_entered && ui::isWindowFocusReason(event->reason())) {
        QLineEdit::focusInEvent(event);
        return;
    }
    setText(FixedForm());
    QLineEdit::focusInEvent(event);
    if (!m_entered) {
        m_entered = true;
        if (OnEnter) ui::runFocusHandler([this] { OnEnter(this); }, this);
    }
    selectAll();
    m_selectOnClick = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    m_selectOnClick = false;
    const bool leaving = m_entered && !ui::isWindowFocusReason(event->reason()) && isVisible() && isEnabled();
    if (!leaving) {
        update();
        return;
    }
    if (!CheckRange()) return;   // the focus is back here; no exit
    m_entered = false;
    update();
    if (OnExit) ui::runFocusHandler([this] { OnExit(this); }, this);
}

void TNumEdit::hideEvent(QHideEvent* event) {
    m_entered = false;
    QLineEdit::hideEvent(event);
}

bool TNumEdit::CheckRange() {
    if (m_maxValue == 0 && m_minValue == 0) return true;
    const double value = Value();
    if (value <= m_maxValue && value >= m_minValue) return true;
    if (OnOutOfRange) ui::runFocusHandler([this] { OnOutOfRange(this); }, this);
    else ui::beep();
    selectAll();
    setFocus(Qt::OtherFocusReason);
    return false;
}

void TNumEdit::mousePressEvent(QMouseEvent* event) {
    const bool focusedByThisClick = std::exchange(m_selectOnClick, false);
    QLineEdit::mousePressEvent(event);
    if (focusedByThisClick && event->button() == Qt::LeftButton) selectAll();
}

void TNumEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) return;   // no selection paste past the filter
    QLineEdit::mouseReleaseEvent(event);
}

QRect TNumEdit::ClientRect() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
}

// Border allowance (1 with a frame, as a 3-D edit) plus the edit's own text margin.
QPoint TNumEdit::GetTextMargins() const {
    const int allowance = hasFrame() ? 1 : 0;
    return {allowance + NativeHorizontalMargin + textMargins().left(), allowance};
}

QPoint TNumEdit::DisplayTextOrigin() const {
    const QRect r = ClientRect();
    const QPoint margins = GetTextMargins();
    const int width = fontMetrics().horizontalAdvance(DisplayForm());
    const int left = r.x(), right = r.x() + r.width();   // right edge exclusive
    int x = left + margins.x();
    if (m_alignment == TAlignment::taRightJustify) x = right - width - margins.x() - 1;
    else if (m_alignment == TAlignment::taCenter) x = (left + right - width) / 2;
    return {x, r.y() + margins.y()};
}

void TNumEdit::paintEvent(QPaintEvent* event) {
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    const QRect r = ClientRect();
    painter.fillRect(r, palette().brush(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Base));
    painter.setClipRect(r);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    const QPoint origin = DisplayTextOrigin();
    painter.drawText(QPoint(origin.x(), origin.y() + fontMetrics().ascent()), DisplayForm());
}
