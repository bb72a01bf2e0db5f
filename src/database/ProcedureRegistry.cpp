#include "database/ProcedureRegistry.h"
#include "database/procedures/Procedures.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/VbDate.h"

#include <QRegularExpression>

namespace tablora {

QString ProcArgs::key(const QString& name) {
    QString k = name.trimmed().toUpper();
    if (k.startsWith(u'@')) k = k.mid(1);
    return k;
}

void ProcArgs::set(const QString& name, const QVariant& value) { m_values.insert(key(name), value); }
bool ProcArgs::has(const QString& name) const { return m_values.contains(key(name)); }
QVariant ProcArgs::value(const QString& name) const { return m_values.value(key(name)); }

QString ProcArgs::text(const QString& name) const {
    const QVariant v = value(name);
    return v.isNull() ? QString() : v.toString();
}

double ProcArgs::number(const QString& name) const {
    const QVariant v = value(name);
    if (v.isNull()) return 0.0;
    if (v.typeId() == QMetaType::QString) return numericValue(v.toString());
    return v.toDouble();
}

bool ProcArgs::flag(const QString& name) const { return toBool(value(name)); }

ProcedureRegistry& ProcedureRegistry::instance() {
    static ProcedureRegistry registry = [] {
        ProcedureRegistry all;
        registerAllProcedures(all);
        return all;
    }();
    return registry;
}

void ProcedureRegistry::add(ProcedureDef def) {
    const QString key = def.name.toUpper();
    if (m_defs.contains(key)) m_duplicates << def.name;
    m_defs.insert(key, std::move(def));
}

const ProcedureDef* ProcedureRegistry::find(const QString& name) const {
    auto it = m_defs.constFind(name.trimmed().toUpper());
    return it == m_defs.constEnd() ? nullptr : &it.value();
}

namespace {

// The stored text of the two date texts postings pass, the windows' "mm/dd/yyyy hh:mm:ss" and the
// stored form itself, read without the clock conversions of a full date reading; "" for any other.
QString storedDateText(const QVariant& v) {
    if (v.typeId() != QMetaType::QString) return {};
    static const QRegularExpression windows(QStringLiteral(R"(^(\d{2})/(\d{2})/(\d{4}) (\d{2}:\d{2}:\d{2})$)"));
    static const QRegularExpression stored(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2}) (\d{2}:\d{2}:\d{2})$)"));
    const QString t = v.toString().trimmed();
    QString date, time;
    if (const QRegularExpressionMatch m = windows.match(t); m.hasMatch()) {
        date = m.captured(3) + u'-' + m.captured(1) + u'-' + m.captured(2);
        time = m.captured(4);
    } else if (const QRegularExpressionMatch m = stored.match(t); m.hasMatch()) {
        date = m.captured(1) + u'-' + m.captured(2) + u'-' + m.captured(3);
        time = m.captured(4);
    }
    const bool valid = QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid() &&
                       QTime::fromString(time, QStringLiteral("HH:mm:ss")).isValid();
    return valid ? date + u' ' + time : QString();
}

// Converts a value as the server's parameter type would take it.
QVariant coerce(const ProcParam& p, const QVariant& v) {
    if (v.isNull() || !v.isValid()) return QVariant();
    switch (p.type) {
    case ParamType::Text: {
        QString t = v.typeId() == QMetaType::Bool ? QString::number(v.toBool() ? 1 : 0) : v.toString();
        return p.size > 0 ? t.left(p.size) : t;
    }
    case ParamType::Int:
    case ParamType::Double:
    case ParamType::Money: {
        if (v.typeId() == QMetaType::QString) {
            const QString t = v.toString();
            if (!isNumericText(t))
                throw AppError(-2147217913, QStringLiteral("Microsoft OLE DB Provider for SQL Server"),
                               QStringLiteral("Error converting data type varchar to numeric."));
            const double d = numericValue(t);
            return p.type == ParamType::Int ? QVariant(qlonglong(toInt32(d))) : QVariant(d);
        }
        return p.type == ParamType::Int ? QVariant(qlonglong(toInt32(v.toDouble()))) : QVariant(v.toDouble());
    }
    case ParamType::Bool: return toBool(v) ? 1 : 0;
    case ParamType::Date: {
        if (const QString stored = storedDateText(v); !stored.isEmpty()) return stored;
        const QDateTime d = toDateTime(v);
        return d.isValid() ? QVariant(dbDateText(d)) : v;
    }
    }
    return v;
}

}  // namespace

ProcArgs bindPositional(const ProcedureDef& def, const QVariantList& values) {
    if (values.size() > def.params.size())
        throw AppError(-2147217900, QStringLiteral("Microsoft OLE DB Provider for SQL Server"),
                       QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(def.name));
    ProcArgs args;
    for (int i = 0; i < values.size(); ++i) args.set(def.params[i].name, coerce(def.params[i], values[i]));
    return args;
}

ProcArgs bindNamed(const ProcedureDef& def, const QVariantMap& values) {
    ProcArgs args;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        QString wanted = it.key().trimmed();
        if (!wanted.startsWith(u'@')) wanted.prepend(u'@');
        for (const ProcParam& p : def.params) {
            if (p.name.compare(wanted, Qt::CaseInsensitive) == 0) {
                args.set(p.name, coerce(p, it.value()));
                break;
            }
        }
    }
    return args;
}

}  // namespace tablora
