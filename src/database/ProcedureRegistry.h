#pragma once
#include "database/Recordset.h"
#include "platform/AppError.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <initializer_list>
#include <utility>

namespace tablora {

class Database;

enum class ParamType { Text, Int, Double, Money, Bool, Date };

// One declared parameter of a stored procedure: "@ITEMID", text, 20 characters.
struct ProcParam {
    QString name;
    ParamType type = ParamType::Text;
    int size = 0;  // texts are cut to it; 0 = no limit
};

// A declared date: the server's call sends it a date value; an embedded body
// reads it as a day (ProcArgs::day), whatever form the caller gave it in.
inline ProcParam dateParam(const char* name) { return {QLatin1String(name), ParamType::Date, 0}; }
// A declared text of that many characters (0: no limit), a number, a whole number and a flag.
inline ProcParam textParam(const char* name, int size) { return {QLatin1String(name), ParamType::Text, size}; }
inline ProcParam numberParam(const char* name) { return {QLatin1String(name), ParamType::Double, 0}; }
inline ProcParam intParam(const char* name) { return {QLatin1String(name), ParamType::Int, 0}; }
inline ProcParam flagParam(const char* name) { return {QLatin1String(name), ParamType::Bool, 0}; }
// The account number and the item code most procedures take.
inline const ProcParam kIdNum = textParam("@IDNum", 15);
inline const ProcParam kItemId = textParam("@ItemID", 20);

struct ProcedureDef;
struct NamedValues;

// The values a procedure receives, kept by declared position and read by name
// (any case, with or without "@"). A body reads each of its values by a name
// written in its code, on every call: the overloads taking one read it without
// making a QString of it.
class ProcArgs {
public:
    bool has(const QString& name) const;
    QVariant value(const QString& name) const;
    QString text(const QString& name) const;
    double number(const QString& name) const;
    bool flag(const QString& name) const;
    QVariant value(const char* name) const;
    QString text(const char* name) const;
    double number(const char* name) const;
    bool flag(const char* name) const;
    // The day a date value holds; invalid for none.
    QDate day(const char* name) const;
    // Every declared value in declared order, as a body writes it to a row: a
    // text (null for none), a number (0 for none), a flag as 1 or 0, any other
    // as given. A body whose columns follow its parameters reads no name.
    QVariantList row() const;

private:
    friend ProcArgs bindPositional(const ProcedureDef& def, const QVariantList& values);
    friend ProcArgs bindNamed(const ProcedureDef& def, const NamedValues& given);
    explicit ProcArgs(const ProcedureDef& def);
    void set(int position, const QVariant& value);
    QVariant at(int position) const;
    static QString key(const QString& name);
    static QString key(const char* name);
    const ProcedureDef* m_def;
    QVector<QVariant> m_values;  // by declared position
    QVector<bool> m_given;
};

// A text value as typed, without the spaces around it.
inline QString trimmedArg(const ProcArgs& a, const char* name) { return a.text(name).trimmed(); }

using ProcBody = std::function<Recordset(Database&, const ProcArgs&)>;

struct ProcedureDef {
    ProcedureDef(QString name, QVector<ProcParam> params, ProcBody body = {});
    // The declared parameter of that name, found without regard to case and
    // with or without its "@"; -1 when the procedure declares none such.
    int indexOf(const QString& parameter) const;
    // The same, for a name given at a position: a caller naming the values in
    // declared order, upper-cased, needs no look-up.
    int indexOf(const QString& parameter, qsizetype given) const;

    QString name;
    QVector<ProcParam> params;
    ProcBody body;

private:
    QStringList m_upperNames;     // by declared position, with "@"
    QHash<QString, int> m_index;  // upper-cased names with "@"
};

// The stored procedures of the embedded database, written in C++ and found
// by name without regard to case.
class ProcedureRegistry {
public:
    // An empty registry; the run's one holds every area's procedures.
    ProcedureRegistry() = default;
    static ProcedureRegistry& instance();
    // A name already registered replaces the earlier one and is kept in duplicates().
    void add(ProcedureDef def);
    const ProcedureDef* find(const QString& name) const;
    bool contains(const QString& name) const { return find(name) != nullptr; }
    const QStringList& duplicates() const { return m_duplicates; }
    // The names, without their database, of those kept in that hospital database (empty: the connection's own).
    QStringList namesIn(const QString& database) const;

private:
    QHash<QString, ProcedureDef> m_defs;  // by upper-cased name
    QHash<QString, QString> m_spellings;  // each name as registered, to its key
    QStringList m_duplicates;
};

// The declared width of a procedure's text parameter (the embedded one's
// declaration, which is the server's); 0 for none.
int parameterWidth(const QString& procedure, const QString& parameter);

// Binds values to a declared list: positional (in order) or by upper-cased
// name (unknown names skipped); texts cut to their declared size.
ProcArgs bindPositional(const ProcedureDef& def, const QVariantList& values);
ProcArgs bindNamed(const ProcedureDef& def, const NamedValues& given);

// ---- The hospital's server ----

// A procedure's parameter list as the server describes it (rows of name,
// type_name and max_length from sys.parameters): a text's size in characters
// (a national text's bytes halved), 0 for "max".
ProcedureDef serverProcedure(const QString& name, Recordset parameters);

// A statement for the server with its bound values.
struct ServerStatement {
    QString sql;
    QVariantList values;
};

// The hospital database a procedure's name starts with ("BILLING..sp_X",
// "Billing.dbo.sp_X" are BILLING's); empty for one of the connection's own.
QString procedureDatabase(const QString& procedure);
// The look-up of a procedure's parameter list, in the catalogue of the
// database its name gives, else the connection's own.
ServerStatement parameterLookUp(const QString& procedure);
// The look-ups of the parameter lists of the named procedures of one
// database, the names split under the server's limit: rows of
// procedure_name, name, type_name and max_length, in declared order; a
// procedure without parameters gives one row without a name.
QList<ServerStatement> catalogueLookUps(const QString& database, const QStringList& procedures);
// The call of a procedure with one "?" per value, each after its name when named.
// Only a procedure of the registry, named as it declares it; any other name
// throws unknownProcedure.
QString execStatement(const QString& procedure, const QStringList& names, int count);
// The refusal of a procedure the program does not declare, as the server words it.
AppError unknownProcedure(const QString& procedure);

// The parameter lists of one connection's procedures: the first call into a
// database asks its catalogue for the lists of all the program's procedures
// kept there, once; a procedure the catalogue did not give is asked for alone.
class ParameterLists {
public:
    using Fetch = std::function<Recordset(const ServerStatement& lookUp)>;
    // The procedures a database's look-up names (the program's by default).
    using Names = std::function<QStringList(const QString& database)>;
    explicit ParameterLists(Fetch fetch, Names names = {});
    const ProcedureDef& of(const QString& procedure);

private:
    void readCatalogue(const QString& database);
    Fetch m_fetch;
    Names m_names;
    QSet<QString> m_cataloguesRead;        // upper-cased databases
    QHash<QString, ProcedureDef> m_lists;  // by upper-cased database and name
};

// Values by parameter name, in the order given; a name given twice keeps its
// last value. Two lists side by side: a call per stock-card line builds no map.
struct NamedValues {
    NamedValues() = default;
    NamedValues(std::initializer_list<std::pair<QString, QVariant>> given);
    void append(const QString& name, const QVariant& value);
    QStringList names;
    QVariantList values;
};

// Whether a text longer than its parameter is sent cut to its width, as the
// server takes it, or as given: what the tests compare with the widths.
enum class LongTexts { Cut, AsGiven };

// A value as the server's parameter receives it, whatever the call: a text cut
// to its size; a date given as text a date value, never read in the login's
// date format; a date given to a parameter declared as text the windows' text
// ("mm/dd/yyyy", with the time when it has one), which such a procedure reads.
QVariant serverValue(const ProcParam& p, const QVariant& v, LongTexts texts = LongTexts::Cut);
// What a call by position sends the server: each value as its declared
// parameter receives it; values beyond the list go as given.
QVariantList serverPositionalValues(const ProcedureDef& def, const QVariantList& values,
                                    LongTexts texts = LongTexts::Cut);
// What a call by name sends the server: the declared names the values match
// (unknown names skipped) in declared order, each value as above.
NamedValues serverNamedValues(const ProcedureDef& def, const NamedValues& given, LongTexts texts = LongTexts::Cut);

}  // namespace tablora
