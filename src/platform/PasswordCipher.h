#pragma once
#include <QString>

namespace tablora {

// The key with which the suite's password table enciphers its passwords.
inline const QString kPasswordKey = QStringLiteral("MARTINOLGAVEX");

// Mode "E" enciphers ("5B" + two hex characters a character), "D" deciphers;
// any other mode gives "". An empty key raises an error.
QString PasswordCipher(const QString& mode, const QString& key, const QString& text);

}  // namespace tablora
