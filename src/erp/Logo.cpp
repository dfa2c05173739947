// Emblem drawing and BMP encoding of the demo logos; see Logo.h.
#include "erp/Logo.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace erp {
namespace {

// 5 x 7 capitals, one byte per row, the five low bits left to right.
constexpr std::array<std::array<quint8, 7>, 26> kGlyphs = {{
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E},
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},
    {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F},
}};

struct Canvas {
    int width, height;
    std::vector<quint32> pixels;   // 0xRRGGBB, top row first

    Canvas(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h), 0xFFFFFF) {}

    void set(int x, int y, quint32 colour) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[size_t(y) * size_t(width) + size_t(x)] = colour;
    }
    // Mixes `colour` over the pixel by `cover` (0 to 1), channel by channel.
    void blend(int x, int y, quint32 colour, double cover) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        quint32& p = pixels[size_t(y) * size_t(width) + size_t(x)];
        quint32 mixed = 0;
        for (int shift : {16, 8, 0}) {
            const double a = (colour >> shift) & 0xFF, b = (p >> shift) & 0xFF;
            mixed |= quint32(std::lround(a * cover + b * (1 - cover))) << shift;
        }
        p = mixed;
    }
    // A disc with a smooth edge: the pixels its rim crosses take it by the share covered.
    void disc(double cx, double cy, double radius, quint32 colour) {
        for (int y = int(cy - radius) - 1; y <= int(cy + radius) + 1; ++y)
            for (int x = int(cx - radius) - 1; x <= int(cx + radius) + 1; ++x) {
                const double cover = std::clamp(radius - std::hypot(x + 0.5 - cx, y + 0.5 - cy) + 0.5, 0.0, 1.0);
                if (cover > 0) blend(x, y, colour, cover);
            }
    }
    void rect(int x0, int y0, int w, int h, quint32 colour) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) set(x, y, colour);
    }
    void glyph(QChar letter, int x0, int y0, int scale, quint32 colour) {
        const auto& rows = kGlyphs[size_t(letter.unicode() - 'A')];
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (rows[size_t(row)] & (0x10 >> col)) rect(x0 + col * scale, y0 + row * scale, scale, scale, colour);
    }
};

QByteArray encodeBmp(const Canvas& canvas) {
    const int rowBytes = (canvas.width * 3 + 3) & ~3;
    const quint32 imageBytes = quint32(rowBytes * canvas.height);
    QByteArray bmp(int(54 + imageBytes), '\0');
    auto* p = reinterpret_cast<uchar*>(bmp.data());
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(quint32(bmp.size()), p + 2);
    qToLittleEndian<quint32>(54, p + 10);                   // pixel data offset
    qToLittleEndian<quint32>(40, p + 14);                   // BITMAPINFOHEADER
    qToLittleEndian<qint32>(canvas.width, p + 18);
    qToLittleEndian<qint32>(canvas.height, p + 22);         // positive: bottom-up rows
    qToLittleEndian<quint16>(1, p + 26);
    qToLittleEndian<quint16>(24, p + 28);
    qToLittleEndian<quint32>(imageBytes, p + 34);
    qToLittleEndian<qint32>(2835, p + 38);                  // 72 dpi
    qToLittleEndian<qint32>(2835, p + 42);
    for (int y = 0; y < canvas.height; ++y) {
        uchar* row = p + 54 + size_t(canvas.height - 1 - y) * size_t(rowBytes);
        for (int x = 0; x < canvas.width; ++x) {
            const quint32 c = canvas.pixels[size_t(y) * size_t(canvas.width) + size_t(x)];
            row[x * 3 + 0] = uchar(c & 0xFF);
            row[x * 3 + 1] = uchar((c >> 8) & 0xFF);
            row[x * 3 + 2] = uchar((c >> 16) & 0xFF);
        }
    }
    return bmp;
}

} // namespace

QByteArray makeLogoBmp(const QString& initials, quint32 colour, int width, int height) {
    Canvas canvas(width, height);
    const double radius = height * 0.45;
    const double cx = radius + height * 0.05, cy = height / 2.0;
    canvas.disc(cx, cy, radius, colour);
    canvas.disc(cx, cy, radius * 0.82, 0xFFFFFF);
    canvas.disc(cx, cy, radius * 0.74, colour);

    QString letters;
    for (QChar c : initials.toUpper())
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z') && letters.size() < 3) letters += c;
    const int scale = std::max(1, int(radius * 0.9 / 7));
    const int textWidth = int(letters.size()) * 6 * scale - scale;
    int x = int(cx) - textWidth / 2;
    for (QChar c : letters) {
        canvas.glyph(c, x, int(cy) - 7 * scale / 2, scale, 0xFFFFFF);
        x += 6 * scale;
    }
    // Three bands to the right of the emblem, as a simple word mark.
    const int left = int(cx + radius + height * 0.1);
    for (int i = 0; i < 3; ++i)
        canvas.rect(left, int(height * (0.25 + 0.2 * i)), width - left - 4 - i * 14, std::max(2, height / 12),
                    i == 1 ? 0x606060 : colour);
    return encodeBmp(canvas);
}

} // namespace erp
