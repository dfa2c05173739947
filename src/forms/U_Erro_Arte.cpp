// The error window's artwork, drawn in code for this product: a background with the
// product name in a blue band at the left and an exclamation icon on a blue disc.
#include "forms/U_Erro.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace erro_arte {
namespace {

const QColor kAzulEscuro(0, 46, 120);
const QColor kAzul(16, 82, 170);
const QColor kAzulClaro(64, 132, 214);
constexpr int kLarguraFaixa = 148;

QFont fonteDoNome(int pixelSize, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setItalic(true);
    font.setBold(bold);
    return font;
}

} // namespace

QPixmap Fundo() {
    const QSize tamanho(479, 209);
    QPixmap fundo(tamanho);
    fundo.fill(Qt::white);
    QPainter p(&fundo);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF faixa(0, 0, kLarguraFaixa, tamanho.height());
    QLinearGradient degrade(faixa.topLeft(), faixa.bottomRight());
    degrade.setColorAt(0, kAzulClaro);
    degrade.setColorAt(1, kAzulEscuro);
    p.fillRect(faixa, degrade);

    // A soft arc across the band, and a light rule at its right edge.
    p.setPen(QPen(QColor(255, 255, 255, 40), 14));
    p.drawEllipse(QRectF(-120, 110, 300, 220));
    p.setPen(QPen(kAzulClaro, 2));
    p.drawLine(QPointF(kLarguraFaixa + 1, 0), QPointF(kLarguraFaixa + 1, tamanho.height()));

    p.setPen(Qt::white);
    p.setFont(fonteDoNome(34, true));
    p.drawText(QRectF(0, 60, kLarguraFaixa, 44), Qt::AlignCenter, QStringLiteral("VELSO"));
    p.setPen(QColor(220, 232, 250));
    p.setFont(fonteDoNome(12, false));
    p.drawText(QRectF(0, 104, kLarguraFaixa, 18), Qt::AlignCenter, QStringLiteral("ERP"));

    p.setPen(QPen(kAzul, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, tamanho.width() - 1, tamanho.height() - 2));
    return fundo;
}

QPixmap Icone() {
    QPixmap icone(48, 49);
    icone.fill(Qt::transparent);
    QPainter p(&icone);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF disco(2, 2, 44, 44);
    QRadialGradient brilho(QPointF(18, 14), 36);
    brilho.setColorAt(0, kAzulClaro);
    brilho.setColorAt(1, kAzulEscuro);
    p.setPen(QPen(kAzulEscuro, 1));
    p.setBrush(brilho);
    p.drawEllipse(disco);

    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPainterPath traco;
    traco.moveTo(20.5, 10);
    traco.lineTo(27.5, 10);
    traco.lineTo(26, 31);
    traco.lineTo(22, 31);
    traco.closeSubpath();
    p.drawPath(traco);
    p.drawEllipse(QRectF(20.5, 34, 7, 7));
    return icone;
}

} // namespace erro_arte
