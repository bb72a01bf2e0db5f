/*
 * Holds the declared stored procedures and turns a call's arguments into the values its receiver
 * takes. A local call goes through bindPositional or bindNamed, which coerce each value to its
 * declared type and fill a ProcArgs that the procedure body then reads by name. A server call
 * takes its parameter list from ParameterLists, converts values with serverPositionalValues or
 * serverNamedValues and gets its text from execStatement. Both paths meet in ProcedureDef, whose
 * parameter order fixes every position used here, and names are matched without regard to case or
 * a leading "@". The registry is filled once, on first use.
 */
#include "database/ProcedureRegistry.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "database/procedures/Procedures.h"
#include "platform/AppError.h"
#include "platform/Numbers.h"
#include "platform/VbDate.h"

#include <QDate>
#include <QMap>
#include <QTime>

namespace tablora {

// Trims, drops one leading "@", upper-cases and puts "@" back, so "qty", " @Qty" and "@QTY" all
// give "@QTY".
QString ProcArgs::key(const QString& name) {
    // Every value a body reads passes here, under the few names the procedures declare:
    // each name is made a key (the declared index's form, "@NAME") once.
    constexpr qsizetype kKeptNames = 4096;
    // One table per thread, so no lock is needed. It is emptied once it holds 4096 names, which
    // bounds its memory when names are built at run time; the result is returned by value, so
    // emptying it harms no earlier caller.
    static thread_local QHash<QString, QString> keys;
    if (const auto kept = keys.constFind(name); kept != keys.constEnd()) return *kept;
    if (keys.size() >= kKeptNames) keys.clear();
    QStringView k = QStringView(name).trimmed();
    if (k.startsWith(u'@')) k = k.sliced(1);
    return *keys.insert(name, u'@' + k.toString().toUpper());
}

QString ProcArgs::key(const char* name) {
    constexpr qsizetype kKeptNames = 4096;
    static thread_local QHash<QByteArray, QString> keys;
    // Wraps the caller's characters without copying them, for the search only. The insert below
    // makes a real copy, since a stored key must outlive the caller's buffer.
    const QByteArray text = QByteArray::fromRawData(name, qstrlen(name));
    if (const auto kept = keys.constFind(text); kept != keys.constEnd()) return *kept;
    if (keys.size() >= kKeptNames) keys.clear();
    return *keys.insert(QByteArray(name), key(QString::fromUtf8(name)));
}

namespace {
QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Null counts as 0, and text goes through numericValue instead of QVariant's own conversion.
double numberOf(const QVariant& v) {
    if (v.isNull()) return 0.0;
    if (v.typeId() == QMetaType::QString) return numericValue(v.toString());
    return v.toDouble();
}
}  // namespace

// Keeps a pointer to the definition, not a copy, so the definition must outlive the arguments.
// Every value starts as null and not given.
ProcArgs::ProcArgs(const ProcedureDef& def)
    : m_def(&def), m_values(def.params.size()), m_given(def.params.size(), false) {}

// The position must lie within the declared parameters; it is not checked here. Both binders pass
// only positions they have matched to the definition.
void ProcArgs::set(int position, const QVariant& value) {
    m_values[position] = value;
    m_given[position] = true;
}

// An undeclared name arrives as -1 and reads as null, so the readers below give empty text or 0
// for it instead of failing.
QVariant ProcArgs::at(int position) const { return position >= 0 ? m_values[position] : QVariant(); }

// True also for a parameter given as null: m_given records that a value was passed, which the
// value alone cannot tell.
bool ProcArgs::has(const QString& name) const {
    const int i = m_def->indexOf(key(name));
    return i >= 0 && m_given[i];
}
QVariant ProcArgs::value(const QString& name) const { return at(m_def->indexOf(key(name))); }
QString ProcArgs::text(const QString& name) const { return textOf(value(name)); }
double ProcArgs::number(const QString& name) const { return numberOf(value(name)); }
bool ProcArgs::flag(const QString& name) const { return toBool(value(name)); }
QVariant ProcArgs::value(const char* name) const { return at(m_def->indexOf(key(name))); }
QString ProcArgs::text(const char* name) const { return textOf(value(name)); }
double ProcArgs::number(const char* name) const { return numberOf(value(name)); }
bool ProcArgs::flag(const char* name) const { return toBool(value(name)); }
QDate ProcArgs::day(const char* name) const { return toDateTime(value(name)).date(); }

// Gives one value per declared parameter, in declared order. Where no value was given, Text
// becomes empty, Double and Money become 0 and Bool becomes 0, while Int and Date stay null.
QVariantList ProcArgs::row() const {
    QVariantList row;
    row.reserve(m_values.size());
    for (int i = 0; i < m_values.size(); ++i) {
        switch (m_def->params[i].type) {
        // Bound values are already texts; only a value not given needs one.
        case ParamType::Text:
            row << (m_values[i].typeId() == QMetaType::QString ? m_values[i] : QVariant(textOf(m_values[i])));
            break;
        case ParamType::Double:
        case ParamType::Money:
            row << (m_values[i].typeId() == QMetaType::Double ? m_values[i] : QVariant(numberOf(m_values[i])));
            break;
        case ParamType::Bool: row << (toBool(m_values[i]) ? 1 : 0); break;
        case ParamType::Int:
        case ParamType::Date: row << m_values[i]; break;
        }
    }
    return row;
}

namespace {
QString upperParameterName(const QString& name) {
    QString k = name.trimmed().toUpper();
    if (!k.startsWith(u'@')) k.prepend(u'@');
    return k;
}
}  // namespace

// The body reads the members, not the underscored arguments, which have already been moved from.
// m_upperNames is indexed by position and m_index leads from name to position; the two must agree
// with params, so params must not be reordered afterwards.
ProcedureDef::ProcedureDef(QString name_, QVector<ProcParam> params_, ProcBody body_)
    : name(std::move(name_)), params(std::move(params_)), body(std::move(body_)) {
    m_index.reserve(params.size());
    for (int i = 0; i < params.size(); ++i) {
        m_upperNames << upperParameterName(params[i].name);
        m_index.insert(m_upperNames.last(), i);
    }
}

// Tries the caller's own position first: arguments named in declared order match at once with a
// single comparison. Any other order falls back to the index.
int ProcedureDef::indexOf(const QString& parameter, qsizetype given) const {
    if (given < m_upperNames.size() && m_upperNames[given] == parameter) return int(given);
    return indexOf(parameter);
}

int ProcedureDef::indexOf(const QString& parameter) const {
    // Callers mostly pass the upper-cased name already.
    if (const auto it = m_index.constFind(parameter); it != m_index.constEnd()) return *it;
    // Returns -1 for a name that is not declared; callers test for it before indexing params.
    return m_index.value(upperParameterName(parameter), -1);
}

ProcedureRegistry& ProcedureRegistry::instance() {
    // The language runs this initialiser once, even when several threads arrive together.
    // registerAllProcedures must work on the registry it is handed and not call instance(), which
    // would re-enter the unfinished initialisation.
    static ProcedureRegistry registry = [] {
        ProcedureRegistry all;
        registerAllProcedures(all);
        return all;
    }();
    return registry;
}

void ProcedureRegistry::add(ProcedureDef def) {
    // The key is taken before def is moved into the map, and m_spellings keeps the registered
    // spelling so that find can skip upper-casing.
    const QString key = def.name.toUpper();
    if (m_defs.contains(key)) m_duplicates << def.name;
    m_spellings.insert(def.name, key);
    m_defs.emplace(key, std::move(def));
}

// Returns nullptr for an unknown name. The definition stays owned by the registry.
const ProcedureDef* ProcedureRegistry::find(const QString& name) const {
    // Callers mostly spell the name as it was registered: found without upper-casing it.
    const auto spelled = m_spellings.constFind(name);
    auto it = m_defs.constFind(spelled != m_spellings.constEnd() ? *spelled : name.trimmed().toUpper());
    return it == m_defs.constEnd() ? nullptr : &it.value();
}

namespace {

// The number the ASCII digits t[from, from + n) write; -1 when one is no such digit.
int digits(QStringView t, qsizetype from, qsizetype n) {
    int value = 0;
    for (const QChar c : t.sliced(from, n)) {
        if (c < u'0' || c > u'9') return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// The stored text of the two date texts postings pass, the windows' "mm/dd/yyyy hh:mm:ss" and the
// stored form itself, read without the clock conversions of a full date reading; "" for any other.
// Every stock-card line passes two, so it is read by position.
QString storedDateText(const QVariant& v) {
    if (v.typeId() != QMetaType::QString) return {};
    QString t = v.toString().trimmed();
    // The length test must come first, since the positions read after it exist only in a text of
    // 19 characters.
    if (t.size() != 19 || t[10] != u' ' || t[13] != u':' || t[16] != u':') return {};
    const bool windows = t[2] == u'/' && t[5] == u'/';
    if (!windows && (t[4] != u'-' || t[7] != u'-')) return {};
    const int year = windows ? digits(t, 6, 4) : digits(t, 0, 4);
    const int month = windows ? digits(t, 0, 2) : digits(t, 5, 2);
    const int day = windows ? digits(t, 3, 2) : digits(t, 8, 2);
    const int hour = digits(t, 11, 2), minute = digits(t, 14, 2), second = digits(t, 17, 2);
    // A sign, space or letter gives -1, and a day such as 02/30 fails QDate, so both are left to
    // the full reading in coerce.
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 ||
        !QDate(year, month, day).isValid() || !QTime(hour, minute, second).isValid())
        return {};
    if (!windows) return t;
    // Reorders the date and keeps the time with its leading space: "03/05/2024 08:15:00" gives
    // "2024-03-05" and " 08:15:00".
    return t.sliced(6, 4) + u'-' + t.sliced(0, 2) + u'-' + t.sliced(3, 2) + t.sliced(10);
}

// Converts a value as the server's parameter type would take it.
QVariant coerce(const ProcParam& p, const QVariant& v) {
    // Null stays null for every type, so a body can still tell it from 0 or empty text.
    if (v.isNull() || !v.isValid()) return QVariant();
    switch (p.type) {
    case ParamType::Text: {
        if (v.typeId() == QMetaType::QString) {
            // A text within its size is bound as it came.
            const QString t = v.toString();
            // A size of 0 means no limit. With size 5, "ABCDEFG" is bound as "ABCDE".
            return p.size > 0 && t.size() > p.size ? QVariant(t.left(p.size)) : v;
        }
        // A Bool is written as "1" or "0", where QVariant would write "true" or "false".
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
        // A value that cannot be read as a date is bound as it came, not turned into null.
        return d.isValid() ? QVariant(dbDateText(d)) : v;
    }
    }
    return v;
}

}  // namespace

AppError unknownProcedure(const QString& procedure) {
    return AppError(-2147217900, QStringLiteral("Microsoft OLE DB Provider for SQL Server"),
                    QStringLiteral("Could not find stored procedure '%1'.").arg(procedure));
}

// Returns 0 alike for an unknown procedure, an unknown or non-text parameter and a text without
// limit, so 0 means that no width applies.
int parameterWidth(const QString& procedure, const QString& parameter) {
    const ProcedureDef* def = ProcedureRegistry::instance().find(procedure);
    const int i = def ? def->indexOf(parameter) : -1;
    return i >= 0 && def->params[i].type == ParamType::Text ? def->params[i].size : 0;
}

// Too many values throw before anything is bound. With fewer, the remaining parameters stay not
// given, which ProcArgs::has reports.
ProcArgs bindPositional(const ProcedureDef& def, const QVariantList& values) {
    if (values.size() > def.params.size())
        throw AppError(-2147217900, QStringLiteral("Microsoft OLE DB Provider for SQL Server"),
                       QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(def.name));
    ProcArgs args(def);
    for (int i = 0; i < values.size(); ++i) args.set(i, coerce(def.params[i], values[i]));
    return args;
}

ProcArgs bindNamed(const ProcedureDef& def, const NamedValues& given) {
    ProcArgs args(def);
    // A name the procedure does not declare is skipped without an error, and of a name given twice
    // the later value stands. The running number n is the position hint for indexOf.
    for (qsizetype n = 0; n < given.names.size(); ++n)
        if (const int i = def.indexOf(given.names[n], n); i >= 0) args.set(i, coerce(def.params[i], given.values[n]));
    return args;
}

namespace {
// Matches by part of the name, so one test covers a family: "bigint" and "tinyint" end in "int",
// "smalldatetime" ends in "datetime". Types such as decimal and float fall through to Double.
ParamType serverType(const QString& typeName) {
    const QString type = typeName.toLower();
    if (type.contains(QLatin1String("char"))) return ParamType::Text;
    if (type.endsWith(QLatin1String("int"))) return ParamType::Int;
    if (type == QLatin1String("bit")) return ParamType::Bool;
    if (type.endsWith(QLatin1String("money"))) return ParamType::Money;
    if (type.startsWith(QLatin1String("date")) || type.endsWith(QLatin1String("datetime"))) return ParamType::Date;
    return ParamType::Double;
}

ProcParam serverParameter(const Recordset& row) {
    const QString type = row.text(QStringLiteral("type_name")).toLower();
    ProcParam p{row.text(QStringLiteral("name")), serverType(type), 0};
    if (p.type == ParamType::Text) {
        const int bytes = row.value(QStringLiteral("max_length")).toInt();
        // max_length counts bytes, and the n-types use two per character: nvarchar(50) reports 100
        // and gives 50. The (max) types report -1, which becomes 0, no limit.
        p.size = bytes <= 0 ? 0 : type.startsWith(u'n') ? bytes / 2 : bytes;
    }
    return p;
}

// The name without its database and schema, and without brackets.
QString bareName(const QString& procedure) {
    QString name = procedure.trimmed().section(u'.', -1);
    return name.remove(u'[').remove(u']').trimmed();
}

// Schema and brackets are dropped, so "dbo.[Abc]" and "abc" share the key ".ABC" when the database
// is empty.
QString listKey(const QString& database, const QString& procedure) {
    return database.toUpper() + u'.' + bareName(procedure).toUpper();
}

// The catalogue a look-up reads: the database's, else the connection's own.
QString catalogueOf(const QString& database) { return database.isEmpty() ? QString() : database + u'.'; }
}  // namespace

// The definition has no body: it describes parameters for a server call and cannot be run locally.
ProcedureDef serverProcedure(const QString& name, Recordset parameters) {
    QVector<ProcParam> params;
    for (parameters.MoveFirst(); !parameters.eof(); parameters.MoveNext()) params << serverParameter(parameters);
    return ProcedureDef(name, params);
}

// Only a three-part name carries a database; "X..abc" counts, as its empty schema is still a part.
// The result is the spelling from databaseNames(), or empty when the first part is not among them.
QString procedureDatabase(const QString& procedure) {
    const QStringList parts = procedure.trimmed().split(u'.');
    if (parts.size() < 3) return {};
    for (const QString& name : databaseNames())
        if (name.compare(parts.first(), Qt::CaseInsensitive) == 0) return name;
    return {};
}

QStringList ProcedureRegistry::namesIn(const QString& database) const {
    QStringList names;
    for (const ProcedureDef& def : m_defs)
        if (procedureDatabase(def.name).compare(database, Qt::CaseInsensitive) == 0) names << bareName(def.name);
    names.sort(Qt::CaseInsensitive);
    return names;
}

// The catalogue prefix is pasted in because an identifier cannot be a bound value; it is empty or
// one of databaseNames(). The procedure name is bound. The ordering matters, since the rows become
// positions.
ServerStatement parameterLookUp(const QString& procedure) {
    return {QStringLiteral("SELECT p.name, t.name AS type_name, p.max_length FROM %1sys.parameters p "
                           "INNER JOIN %1sys.types t ON t.user_type_id = p.user_type_id "
                           "WHERE p.object_id = OBJECT_ID(?) ORDER BY p.parameter_id")
                .arg(catalogueOf(procedureDatabase(procedure))),
            {procedure}};
}

QList<ServerStatement> catalogueLookUps(const QString& database, const QStringList& procedures) {
    QList<ServerStatement> lookUps;
    // The names are split into parts, each with its own statement and as many placeholders as it
    // has names. The left joins keep a procedure without parameters as one row with a null
    // parameter name.
    inKeyParts(procedures, [&](const QStringList& part) {
        lookUps.append({QStringLiteral("SELECT pr.name AS procedure_name, p.name, t.name AS type_name, p.max_length "
                                       "FROM %1sys.procedures pr LEFT JOIN %1sys.parameters p ON p.object_id = "
                                       "pr.object_id LEFT JOIN %1sys.types t ON t.user_type_id = p.user_type_id "
                                       "WHERE pr.name IN (%2) ORDER BY pr.name, p.parameter_id")
                            .arg(catalogueOf(database), sqlPlaceholders(part.size())),
                        QVariantList(part.begin(), part.end())});
    });
    return lookUps;
}

QString execStatement(const QString& procedure, const QStringList& names, int count) {
    // The name is pasted into the statement: only one the program declares is ever sent, as declared.
    const ProcedureDef* def = ProcedureRegistry::instance().find(procedure);
    if (!def) throw unknownProcedure(procedure);
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << (names.isEmpty() ? QStringLiteral("?") : names[i] + QStringLiteral(" = ?"));
    return QStringLiteral("EXEC ") + def->name +
           (marks.isEmpty() ? QString() : u' ' + marks.join(QStringLiteral(", ")));
}

ParameterLists::ParameterLists(Fetch fetch, Names names) : m_fetch(std::move(fetch)), m_names(std::move(names)) {
    if (!m_names) m_names = [](const QString& database) { return ProcedureRegistry::instance().namesIn(database); };
}

// Looks in the kept lists, then reads the whole catalogue of the database once, and only then asks
// for the single procedure. The reference points into m_lists, so use it before another call that
// can add to the lists.
const ProcedureDef& ParameterLists::of(const QString& procedure) {
    const QString database = procedureDatabase(procedure);
    const QString key = listKey(database, procedure);
    if (const auto it = m_lists.constFind(key); it != m_lists.constEnd()) return *it;
    if (!m_cataloguesRead.contains(database.toUpper())) {
        readCatalogue(database);
        if (const auto it = m_lists.constFind(key); it != m_lists.constEnd()) return *it;
    }
    // Reached for a procedure the catalogue read did not return. Its answer is kept even when it
    // has no rows, so it is not asked again.
    return *m_lists.insert(key, serverProcedure(procedure, m_fetch(parameterLookUp(procedure))));
}

void ParameterLists::readCatalogue(const QString& database) {
    // Marked before the fetch, so a catalogue read that throws is not repeated; later calls go to
    // the single look-ups.
    m_cataloguesRead.insert(database.toUpper());
    QMap<QString, QVector<ProcParam>> lists;
    for (const ServerStatement& lookUp : catalogueLookUps(database, m_names(database))) {
        Recordset rows = m_fetch(lookUp);
        for (rows.MoveFirst(); !rows.eof(); rows.MoveNext()) {
            QVector<ProcParam>& params = lists[rows.text(QStringLiteral("procedure_name")).trimmed()];
            // The row with an empty name stands for a procedure without parameters: the line above
            // has already made its empty list, and that list must be kept to spare a further
            // look-up.
            if (!rows.text(QStringLiteral("name")).isEmpty()) params << serverParameter(rows);
        }
    }
    for (auto it = lists.constBegin(); it != lists.constEnd(); ++it)
        m_lists.insert(listKey(database, it.key()),
                       ProcedureDef(database.isEmpty() ? it.key() : database + QStringLiteral("..") + it.key(), *it));
}

NamedValues::NamedValues(std::initializer_list<std::pair<QString, QVariant>> given) {
    names.reserve(qsizetype(given.size()));
    values.reserve(qsizetype(given.size()));
    for (const auto& [name, value] : given) append(name, value);
}

// The two lists run in parallel: names[i] belongs to values[i], so both must grow together.
void NamedValues::append(const QString& name, const QVariant& value) {
    names << name;
    values << value;
}

// Unlike coerce, this sends a readable date text as a QDateTime, and cuts an overlong text only
// when asked to with LongTexts::Cut. A date meant for a text parameter is written month first,
// since the parameter takes characters.
QVariant serverValue(const ProcParam& p, const QVariant& v, LongTexts texts) {
    const int type = v.typeId();
    if (p.type == ParamType::Date && type == QMetaType::QString)
        if (const QDateTime when = toDateTime(v); when.isValid()) return when;
    if (p.type != ParamType::Text) return v;
    if (type == QMetaType::QDate) return v.toDate().toString(QStringLiteral("MM/dd/yyyy"));
    if (type == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
    if (p.size > 0 && type == QMetaType::QString && texts == LongTexts::Cut) return v.toString().left(p.size);
    return v;
}

// Values beyond the declared parameters are sent unchanged, where bindPositional would throw.
QVariantList serverPositionalValues(const ProcedureDef& def, const QVariantList& values, LongTexts texts) {
    QVariantList sent = values;
    for (qsizetype i = 0; i < sent.size() && i < def.params.size(); ++i)
        sent[i] = serverValue(def.params[i], sent[i], texts);
    return sent;
}

NamedValues serverNamedValues(const ProcedureDef& def, const NamedValues& values, LongTexts texts) {
    // Sorting by position puts the call in declared order under the declared spellings: for
    // parameters @a, @b, @c, values given as c then a are sent as @a, @c. Undeclared names are
    // left out, and a repeated name keeps its last value.
    QMap<int, QVariant> given;  // by declared position
    for (qsizetype n = 0; n < values.names.size(); ++n)
        if (const int i = def.indexOf(values.names[n]); i >= 0) given.insert(i, values.values[n]);
    NamedValues call;
    for (auto it = given.constBegin(); it != given.constEnd(); ++it) {
        const ProcParam& p = def.params[it.key()];
        call.names << p.name;
        call.values << serverValue(p, it.value(), texts);
    }
    return call;
}

}  // namespace tablora
