// The list of unsettled saves as a file: what an entry holds, how each is read field by field, and what is
// set aside beside the list when it cannot be read.
#include "app/UnsettledList.h"
#include "app/TypedText.h"
#include "app/UnsettledWords.h"
#include "platform/PrivateFile.h"
#include "platform/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUuid>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <variant>

namespace tablora {

QString SavedDocument::name() const {
    QString named = kind.isEmpty() ? QStringLiteral("a save") : kind;
    if (!party.isEmpty()) named += QStringLiteral(" for ") + party;
    if (!number.isEmpty()) named += QStringLiteral(", no. ") + number;
    return named;
}

QString SavedDocument::linesText() const {
    if (lines.isEmpty()) return {};
    return QStringLiteral("Its lines: ") + lines.join(QStringLiteral("; ")) + u'.' +
           (amount.isEmpty() ? QString() : QStringLiteral(" Total: ") + amount + u'.');
}

// As the server keeps it: a character outside its code page, which a patient's name typed at a cash window may
// hold, is the server's "?" on both sides of the comparison.
MarkedDocument SavedDocument::marked() const {
    return MarkedDocument{keptByServer(kind.trimmed()), keptByServer(number.trimmed()), keptByServer(party.trimmed()),
                          keptByServer(amount.trimmed())}
        .fitted();
}

QString unsettledSavesFile() { return settingsFile(QStringLiteral("UnsettledSaves.json")); }

QString listLockFile() { return unsettledSavesFile() + QStringLiteral(".lock"); }

QString copyLockFile(const QString& copy) { return settingsFile(QStringLiteral("UnsettledSaves.%1.lock").arg(copy)); }

namespace {

// What an entry is: the closed set the program knows, written as fixed texts.
enum class KeptWork { PersonsSave, AuditLine };

QString textOf(KeptWork what) {
    return what == KeptWork::PersonsSave ? QStringLiteral("save") : QStringLiteral("audit line");
}

// The kind a text names; none for a text no kind is written as.
std::optional<KeptWork> keptWorkOf(const QString& text) {
    for (const KeptWork what : {KeptWork::PersonsSave, KeptWork::AuditLine})
        if (text == textOf(what)) return what;
    return std::nullopt;
}

}  // namespace

QJsonObject toJson(const NotedWork& u) {
    QJsonObject o{{QStringLiteral("what"), textOf(u.persons ? KeptWork::PersonsSave : KeptWork::AuditLine)},
                  {QStringLiteral("id"), u.id},
                  {QStringLiteral("copy"), u.copy},
                  {QStringLiteral("dataSource"), u.dataSource}};
    if (!u.persons && u.notStored) {
        o.insert(QStringLiteral("notStored"), true);
    } else {
        o.insert(QStringLiteral("markKey"), u.mark.key);
        o.insert(QStringLiteral("saveNumber"), u.mark.number);
        o.insert(QStringLiteral("markStood"), u.mark.rowStood);
    }
    if (!u.persons) {
        o.insert(QStringLiteral("user"), u.line.user);
        o.insert(QStringLiteral("text"), u.line.text);
        o.insert(QStringLiteral("time"), u.line.time.toString(Qt::ISODate));
        o.insert(QStringLiteral("notDone"), u.notDone);
        return o;
    }
    const SavedDocument& d = u.document;
    o.insert(QStringLiteral("kind"), d.kind);
    o.insert(QStringLiteral("party"), d.party);
    o.insert(QStringLiteral("number"), d.number);
    o.insert(QStringLiteral("lines"), QJsonArray::fromStringList(d.lines));
    o.insert(QStringLiteral("amount"), d.amount);
    o.insert(QStringLiteral("time"), d.time.toString(Qt::ISODate));
    o.insert(QStringLiteral("user"), d.user);
    return o;
}

namespace {

// Reads an entry field by field: each present, of its type and in range; the first that is not says why.
class EntryReader {
public:
    explicit EntryReader(const QJsonObject& o) : m_o(o) {}
    const QString& why() const { return m_why; }
    bool has(const char* key) const { return m_o.contains(QLatin1String(key)); }

    QString text(const char* key, bool filled = false) {
        const QJsonValue v = m_o.value(QLatin1String(key));
        const char* fault = v.isUndefined()                              ? "is missing"
                            : !v.isString()                              ? "is not a text"
                            : filled && v.toString().trimmed().isEmpty() ? "is empty"
                                                                         : nullptr;
        if (fault) return refused(key, fault, QString());
        return v.toString();
    }
    int whole(const char* key) {
        const QJsonValue v = m_o.value(QLatin1String(key));
        if (v.isUndefined()) return refused(key, "is missing", 0);
        // Exactly a whole number: never a text, nor 1.5 taken for 1.
        const double d = v.toDouble(-1);
        if (!v.isDouble() || d < 1 || d > std::numeric_limits<int>::max() || d != std::floor(d))
            return refused(key, "is not a whole number from 1", 0);
        return int(d);
    }
    bool flag(const char* key, bool missing) {
        const QJsonValue v = m_o.value(QLatin1String(key));
        if (v.isUndefined()) return missing;
        if (!v.isBool()) return refused(key, "is not true or false", false);
        return v.toBool();
    }
    QStringList texts(const char* key) {
        const QJsonValue v = m_o.value(QLatin1String(key));
        if (!v.isArray()) return refused(key, v.isUndefined() ? "is missing" : "is not a list", QStringList());
        QStringList all;
        for (const auto& item : v.toArray()) {
            if (!item.isString()) return refused(key, "holds what is not a text", QStringList());
            all << item.toString();
        }
        return all;
    }
    // An ISO time; empty: not known.
    QDateTime time(const char* key) {
        const QString t = text(key);
        const QDateTime when = QDateTime::fromString(t, Qt::ISODate);
        if (!t.isEmpty() && !when.isValid()) refuse(key, "is not a time");
        return when;
    }
    QString copy() {
        if (!has("copy")) return {};
        const QString id = text("copy");
        if (m_why.isEmpty() && QUuid::fromString(id).isNull()) refuse("copy", "names no running copy");
        return id;
    }

private:
    void refuse(const char* key, const char* what) {
        if (m_why.isEmpty()) m_why = QStringLiteral("its %1 %2").arg(QLatin1String(key), QLatin1String(what));
    }
    template <class T>
    T refused(const char* key, const char* what, T value) {
        refuse(key, what);
        return value;
    }
    QJsonObject m_o;
    QString m_why;
};

// An earlier version kept its program writes as the call that writes them: told as what it was, never run.
QString namedCallWords(const QJsonObject& o) {
    const QString procedure = o.value(QLatin1String("procedure")).toString().trimmed();
    const QJsonArray params = o.value(QLatin1String("params")).toArray();
    if (procedure.compare(QLatin1String("sp_Inv_SaveUserLog"), Qt::CaseInsensitive) == 0 && params.size() == 3 &&
        params.at(2).isString())
        return QStringLiteral(
                   "it is an audit line an earlier version of Tablora noted, \"%1\" of user %2, kept as a call to "
                   "the database, which Tablora never runs from a file; the line was not written")
            .arg(params.at(2).toString().left(255), params.at(0).toString().left(30));
    return QStringLiteral("it names a call to the database (%1), which Tablora never runs from a file")
        .arg(procedure.left(80));
}

// The entry as kept; why it cannot be read otherwise. An entry is data: one that names a call (an
// older list's) is not read.
std::variant<NotedWork, QString> fromJson(const QJsonValue& value) {
    if (!value.isObject()) return QStringLiteral("it is not an entry");
    const QJsonObject o = value.toObject();
    EntryReader r(o);
    if (r.has("procedure")) return namedCallWords(o);
    // An older list wrote no kind: its entries without a call are saves.
    const std::optional<KeptWork> what = r.has("what") ? keptWorkOf(r.text("what")) : KeptWork::PersonsSave;
    if (!r.why().isEmpty()) return r.why();
    if (!what) return QStringLiteral("it is of a kind Tablora does not know");
    NotedWork u;
    u.persons = *what == KeptWork::PersonsSave;
    u.id = r.text("id", true);
    u.copy = r.copy();
    u.dataSource = r.text("dataSource", true);
    u.notStored = !u.persons && r.flag("notStored", false);
    if (!u.notStored) {
        u.mark.key = r.text("markKey", true);
        u.mark.number = r.whole("saveNumber");
        // An older list does not say: a later save of a connection found its row standing.
        u.mark.rowStood = r.flag("markStood", u.mark.number > 1);
    }
    if (!u.persons) {
        u.line = {r.text("user"), r.text("text"), r.time("time")};
        u.notDone = r.text("notDone");
    } else {
        SavedDocument& d = u.document;
        d.kind = r.text("kind");
        d.party = r.text("party");
        d.number = r.text("number");
        d.lines = r.texts("lines");
        d.amount = r.text("amount");
        d.time = r.time("time");
        d.user = r.text("user");
    }
    if (!r.why().isEmpty()) return r.why();
    return u;
}

// A screenful is read of a damaged file: the rest stays in the file set aside.
constexpr qsizetype kLegibleChars = 1500;

qsizetype lengthOf(const QStringList& parts) {
    qsizetype n = 0;
    for (const QString& part : parts) n += part.size() + 3;
    return n;
}

// What could be read of a damaged list or entry, for whoever settles it on the server.
void legibleParts(const QJsonValue& value, QStringList& parts) {
    if (lengthOf(parts) > kLegibleChars) return;
    if (value.isArray()) {
        for (const auto& item : value.toArray()) {
            if (lengthOf(parts) > kLegibleChars) return;
            legibleParts(item, parts);
        }
        return;
    }
    if (!value.isObject()) return;
    const QJsonObject o = value.toObject();
    QStringList fields;
    for (const char* key : {"kind", "party", "number", "amount", "lines", "time", "user", "text", "procedure"}) {
        const QJsonValue v = o.value(QLatin1String(key));
        QString shown = v.isString()   ? v.toString().trimmed()
                        : v.isDouble() ? QString::number(v.toDouble())
                                       : QString();
        if (v.isArray())
            for (const auto& item : v.toArray())
                if (item.isString()) shown += (shown.isEmpty() ? QString() : QStringLiteral("; ")) + item.toString();
        if (!shown.isEmpty()) fields << QLatin1String(key) + QStringLiteral(": ") + shown;
    }
    if (!fields.isEmpty()) parts << fields.join(QStringLiteral(", "));
    for (const auto& inner : o)
        if (inner.isArray() || inner.isObject()) legibleParts(inner, parts);
}

QString legible(const QByteArray& bytes) {
    QJsonParseError error{};
    QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // An editor may have saved it in another encoding.
    if (doc.isNull() && (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff"))) {
        auto decode = QStringDecoder(QStringDecoder::Utf16);
        doc = QJsonDocument::fromJson(QString(decode(bytes)).toUtf8(), &error);
    }
    QStringList parts;
    legibleParts(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()), parts);
    if (doc.isNull()) {
        // Cut short: the fields that are still whole.
        static const QRegularExpression field(
            QStringLiteral(R"re("(kind|party|number|amount|time|user|text|procedure)"\s*:\s*"([^"]*)")re"));
        QStringList fields;
        for (auto match = field.globalMatch(QString::fromUtf8(bytes.left(kLegibleChars * 8)));
             match.hasNext() && lengthOf(fields) <= kLegibleChars;) {
            const QRegularExpressionMatch m = match.next();
            fields << m.captured(1) + QStringLiteral(": ") + m.captured(2);
        }
        if (!fields.isEmpty()) parts << fields.join(QStringLiteral(", "));
    }
    return parts.isEmpty() ? QStringLiteral("nothing of it could be read")
                           : cutToScreen(QStringLiteral("it reads ") + parts.join(QStringLiteral(" | ")));
}

// A free name beside the list for what is set aside: it says so.
QString asideName() {
    for (int n = 1;; ++n) {
        const QString name = settingsFile(QStringLiteral("UnsettledSaves.unreadable-%1.json").arg(n));
        if (!QFileInfo::exists(name) && !isSymbolicLink(name)) return name;
    }
}

// Why entries cannot be read: each reason once, with how many it holds for, the first few of them.
QString whysOf(const QStringList& whys) {
    constexpr qsizetype kNamed = 5;
    QStringList reasons;
    QHash<QString, int> counts;
    for (const QString& why : whys)
        if (counts[why]++ == 0) reasons << why;
    QStringList named;
    for (const QString& reason : reasons.mid(0, kNamed))
        named << (counts.value(reason) == 1 ? reason
                                            : QStringLiteral("%1 (%2 entries)").arg(reason).arg(counts.value(reason)));
    if (reasons.size() > kNamed) named << QStringLiteral("and %1 more reasons").arg(reasons.size() - kNamed);
    return named.join(QStringLiteral("; "));
}

// A list written after the copy (another running copy on the same settings) holds what came since: the copy is
// no longer the newest. Within the clock's tick the two cannot be told apart, and the copy, flushed last, is taken.
bool writtenSince(const QString& path, const QString& temporary) {
    const QFileInfo listed(path);
    if (!listed.exists()) return false;
    return listed.fileTime(QFileDevice::FileModificationTime) >
           QFileInfo(temporary).fileTime(QFileDevice::FileModificationTime);
}

// A write the program ended in (killed, a power cut after its flush) left its new list beside the list: one read
// back whole, and newer than the list, is the list as that write meant it (a claim, a save noted, the entries
// settled taken off) and is put in its place. One cut short, or older than the list, may hold a save in doubt the
// list does not: it is set aside and told, never put over what was written since. One left empty holds nothing.
void finishUnfinished(const QString& path, NotedList& list) {
    for (const QString& temporary : unfinishedWrites(path)) {
        const PrivateRead read = readPrivateFile(temporary, kListBound);
        if (read.outcome != PrivateRead::Read && read.outcome != PrivateRead::TooLarge) continue;
        if (read.outcome == PrivateRead::Read && read.bytes.trimmed().isEmpty()) {
            QFile::remove(temporary);
            continue;
        }
        QJsonParseError parsed{};
        const QJsonDocument doc = QJsonDocument::fromJson(read.bytes, &parsed);
        if (read.outcome == PrivateRead::Read && parsed.error == QJsonParseError::NoError && doc.isArray() &&
            !writtenSince(path, temporary) &&
            (finishUnfinishedWrite(temporary, path).isEmpty() || !QFileInfo::exists(temporary)))
            continue;
        const QString aside = asideName();
        if (QFile::rename(temporary, aside))
            list.told << unfinishedWriteWords(temporary, aside,
                                              read.outcome == PrivateRead::Read
                                                  ? legible(read.bytes)
                                                  : QStringLiteral("it was not read: it is too large"));
    }
}

}  // namespace

NotedList readNotedList() {
    NotedList list;
    const QString path = unsettledSavesFile();
    finishUnfinished(path, list);
    const PrivateRead read = readPrivateFile(path, kListBound);
    if (read.outcome == PrivateRead::Link || read.outcome == PrivateRead::Failed) {
        list.error = read.error;
        return list;
    }
    if (read.outcome == PrivateRead::Missing) return list;
    if (read.outcome == PrivateRead::TooLarge) {
        const QString aside = asideName();
        if (!QFile::rename(path, aside)) {
            list.error = QStringLiteral("%1 is larger than Tablora reads, and could not be set aside.")
                             .arg(shownPath(path));
            return list;
        }
        list.told << overBoundWords(path, read.size, aside);
        return list;
    }
    QJsonParseError parsed{};
    const QJsonDocument doc = QJsonDocument::fromJson(read.bytes, &parsed);
    if (parsed.error != QJsonParseError::NoError || !doc.isArray()) {
        const QString aside = asideName();
        if (!QFile::rename(path, aside)) {
            list.error = QStringLiteral("%1 cannot be read, and could not be set aside.").arg(shownPath(path));
            return list;
        }
        list.told << setAsideWords(path,
                                   parsed.error != QJsonParseError::NoError
                                       ? QStringLiteral("it is not a list Tablora writes")
                                       : QStringLiteral("it holds no list"),
                                   aside, legible(read.bytes));
        return list;
    }
    QJsonArray unreadable;
    QStringList whys;
    // One unit of work is one entry: a repeated one (a list edited by hand) would be told and written again.
    QHash<QString, bool> ids;
    QHash<QString, bool> marks;
    for (const auto& value : doc.array()) {
        auto entry = fromJson(value);
        if (const auto* u = std::get_if<NotedWork>(&entry)) {
            const QString mark = u->notStored ? QString() : u->mark.key + u'|' + QString::number(u->mark.number);
            const bool idSeen = std::exchange(ids[u->id], true);
            const bool markSeen = !mark.isEmpty() && std::exchange(marks[mark], true);
            if (idSeen)
                entry = QStringLiteral("its id repeats an entry before it");
            else if (markSeen)
                entry = QStringLiteral("its mark repeats an entry before it");
        }
        if (auto* u = std::get_if<NotedWork>(&entry)) {
            list.entries.push_back(std::move(*u));
            list.kept.append(value);
        } else {
            unreadable.append(value);
            whys << std::get<QString>(entry);
        }
    }
    if (unreadable.isEmpty()) return list;
    const QString aside = asideName();
    const QByteArray asideBytes = QJsonDocument(unreadable).toJson();
    QString error = writePrivateFile(aside, asideBytes);
    if (error.isEmpty()) error = writeNotedList(list.kept);
    if (!error.isEmpty()) {
        list.entries.clear();
        list.kept = {};
        list.error = error;
        return list;
    }
    list.told << setAsideWords(path,
                               (unreadable.size() == 1 ? QStringLiteral("an entry of it cannot be read (")
                                                       : QStringLiteral("entries of it cannot be read (")) +
                                   whysOf(whys) + u')',
                               aside, legible(asideBytes));
    return list;
}

QString writeNotedList(const QJsonArray& kept) {
    const QString path = unsettledSavesFile();
    if (kept.isEmpty()) return removePrivateFile(path);
    const QByteArray bytes = QJsonDocument(kept).toJson();
    // A list the next start would not read is not written.
    if (bytes.size() > kListBound)
        return QStringLiteral("%1 would grow beyond the %2 MB Tablora reads of it.")
            .arg(shownPath(path))
            .arg(kListBoundMb);
    return writePrivateFile(path, bytes);
}

}  // namespace tablora
