#include "platform/PasswordCipher.h"
#include "platform/AppError.h"

namespace tablora {

namespace {
int ansiCode(QChar c) {
    const QByteArray b = QString(c).toLatin1();
    return b.isEmpty() ? 63 : static_cast<unsigned char>(b.at(0));
}

QString encipher(const QString& key, const QString& text) {
    int prev = 91;
    QString out = QStringLiteral("5B");
    int p = 0;
    for (QChar c : text) {
        int v = (ansiCode(c) + prev) % 255;
        p = p < key.size() ? p + 1 : 1;
        v ^= ansiCode(key.at(p - 1));
        out += QString::number(v, 16).toUpper().rightJustified(2, u' ');
        prev = v;
    }
    return out;
}

QString decipher(const QString& key, const QString& text) {
    int prev = text.left(2).trimmed().toInt(nullptr, 16);
    QString out;
    int p = 0;
    for (int j = 2; j < text.size(); j += 2) {
        const QString pair = text.mid(j, 2).remove(u' ');
        const int v = pair.isEmpty() ? 0 : pair.toInt(nullptr, 16);
        p = p < key.size() ? p + 1 : 1;
        int x = v ^ ansiCode(key.at(p - 1));
        x = x > prev ? x - prev : x + 255 - prev;
        out += QChar::fromLatin1(char(x));
        prev = v;
    }
    return out;
}
}  // namespace

QString PasswordCipher(const QString& mode, const QString& key, const QString& text) {
    if (mode != QLatin1String("E") && mode != QLatin1String("D")) return QString();
    if (key.isEmpty())
        throw AppError(5, QStringLiteral("prjTablora.mdlMain.PasswordCipher"),
                       QStringLiteral("Invalid procedure call or argument"));
    return mode == QLatin1String("E") ? encipher(key, text) : decipher(key, text);
}

}  // namespace tablora
