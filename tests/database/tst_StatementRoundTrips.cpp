// What the connection sends the server: statement counts, parameter lists asked
// once, values bound to a server's list by name or position, look-ups read once per step.
#include "database/Database.h"
#include "database/ProcedureRegistry.h"
#include "platform/AppError.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace tablora;

namespace {

// The rows sys.parameters gives for a procedure of the hospital's server.
Recordset serverParameterRows() {
    return Recordset({"name", "type_name", "max_length"}, {{"@strItemID", "varchar", 15},
                                                           {"@strRemark", "nvarchar", 200},
                                                           {"@strMemo", "varchar", -1},
                                                           {"@intShift", "smallint", 2},
                                                           {"@fltAmount", "money", 8},
                                                           {"@bitSenior", "bit", 1},
                                                           {"@TransDate", "datetime", 8},
                                                           {"@fltQuantity", "decimal", 9}});
}

}  // namespace

class StatementRoundTrips : public QObject {
    Q_OBJECT
private slots:
    void aServerParameterListGivesTypesAndSizesInCharacters() {
        const ProcedureDef def = serverProcedure("Drug_AddStockCard", serverParameterRows());
        QCOMPARE(def.params.size(), 8);
        const QList<std::tuple<QString, ParamType, int>> expected{
            {"@strItemID", ParamType::Text, 15}, {"@strRemark", ParamType::Text, 100},
            {"@strMemo", ParamType::Text, 0},    {"@intShift", ParamType::Int, 0},
            {"@fltAmount", ParamType::Money, 0}, {"@bitSenior", ParamType::Bool, 0},
            {"@TransDate", ParamType::Date, 0},  {"@fltQuantity", ParamType::Double, 0}};
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(def.params[i].name, std::get<0>(expected[i]));
            QVERIFY2(def.params[i].type == std::get<1>(expected[i]), qPrintable(def.params[i].name));
            QCOMPARE(def.params[i].size, std::get<2>(expected[i]));
        }
        QCOMPARE(def.indexOf("STRREMARK"), 1);
        QCOMPARE(def.indexOf(" @strremark "), 1);
        QCOMPARE(def.indexOf("@strNothing"), -1);
    }

    // A connection's first call into a database asks its catalogue for the lists of the program's procedures
    // kept there, once; a procedure the catalogue did not give is asked for alone, once.
    void eachDatabasesCatalogueIsAskedOncePerConnection() {
        QStringList asked;
        const auto fetch = [&asked](const ServerStatement& lookUp) {
            asked << lookUp.sql.section(" FROM ", 1, 1).section(' ', 0, 0) + u':' +
                         QVariant(lookUp.values).toStringList().join(u',');
            if (!lookUp.sql.contains("sys.procedures")) return serverParameterRows();
            return Recordset({"procedure_name", "name", "type_name", "max_length"},
                             {{"Drug_AddStockCard", "@strItemID", "varchar", 15},
                              {"Drug_AddStockCard", "@intShift", "smallint", 2},
                              {"Pharma_GetShift", QVariant(), QVariant(), QVariant()},
                              {"sp_PARS_SaveCharges_Discount", "@IDNUM", "varchar", 10}});
        };
        const auto names = [](const QString& database) {
            return database.isEmpty() ? QStringList{"Drug_AddStockCard", "Pharma_GetShift", "Pharma_NotOnServer"}
                                      : QStringList{"sp_PARS_SaveCharges_Discount"};
        };
        ParameterLists connection(fetch, names);
        QCOMPARE(connection.of("Drug_AddStockCard").params.size(), 2);
        QCOMPARE(connection.of("DRUG_ADDSTOCKCARD").params.at(1).type, ParamType::Int);
        QCOMPARE(connection.of("dbo.Drug_AddStockCard").params.at(0).size, 15);
        QCOMPARE(connection.of("Pharma_GetShift").params.size(), 0);
        QCOMPARE(connection.of("Pharma_NotOnServer").params.size(), 8);
        connection.of("Pharma_NotOnServer");
        QCOMPARE(connection.of("Billing..sp_PARS_SaveCharges_Discount").params.at(0).name, QString("@IDNUM"));
        connection.of("BILLING.dbo.sp_PARS_SaveCharges_Discount");
        QCOMPARE(asked, (QStringList{"sys.procedures:Drug_AddStockCard,Pharma_GetShift,Pharma_NotOnServer",
                                     "sys.parameters:Pharma_NotOnServer",
                                     "BILLING.sys.procedures:sp_PARS_SaveCharges_Discount"}));
        ParameterLists another(fetch, names);
        another.of("Drug_AddStockCard");
        QCOMPARE(asked.size(), 4);
    }

    // A catalogue look-up names its procedures under the server's limit of parameters.
    void aLongListOfProceduresIsAskedInParts() {
        QStringList names;
        for (int n = 0; n < 1200; ++n) names << QString("Pharma_P%1").arg(n, 4, 10, QChar('0'));
        const QList<ServerStatement> lookUps = catalogueLookUps("BILLING", names);
        QStringList sent;
        for (const ServerStatement& lookUp : lookUps) {
            QVERIFY(lookUp.values.size() <= kKeysPerStatement);
            QCOMPARE(lookUp.sql.count('?'), lookUp.values.size());
            QVERIFY(lookUp.sql.contains("FROM BILLING.sys.procedures pr LEFT JOIN BILLING.sys.parameters p"));
            sent += QVariant(lookUp.values).toStringList();
        }
        QCOMPARE(lookUps.size(), 3);
        QCOMPARE(sent, names);
    }

    // A procedure named with its database has its parameters in that
    // database's catalogue, not in the connection's own.
    void aParameterListIsLookedUpInTheProceduresDatabase_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("catalogue");
        QTest::newRow("own database") << "Drug_AddStockCard"
                                      << "FROM sys.parameters p INNER JOIN sys.types t";
        QTest::newRow("billing") << "BILLING..sp_PARS_SaveCharges_Discount"
                                 << "FROM BILLING.sys.parameters p INNER JOIN BILLING.sys.types t";
        QTest::newRow("any case, with its schema") << "Patient_Data.dbo.sp_aopd_GetNewOPDID"
                                                   << "FROM PATIENT_DATA.sys.parameters p INNER JOIN "
                                                      "PATIENT_DATA.sys.types t";
    }
    void aParameterListIsLookedUpInTheProceduresDatabase() {
        QFETCH(QString, procedure);
        QFETCH(QString, catalogue);
        const ServerStatement lookUp = parameterLookUp(procedure);
        QVERIFY2(lookUp.sql.contains(catalogue), qPrintable(lookUp.sql));
        QCOMPARE(lookUp.values, QVariantList{procedure});
    }

    // The discount's save on the INVENTORY connection calls BILLING's procedure
    // with the parameters BILLING declares.
    void theBillingDiscountIsCalledWithItsParameters() {
        QStringList lookUps;
        ParameterLists connection([&lookUps](const ServerStatement& lookUp) {
            lookUps << lookUp.sql;
            if (!lookUp.sql.contains(QLatin1String("BILLING.sys.procedures"))) return Recordset({"name"}, {});
            return Recordset({"procedure_name", "name", "type_name", "max_length"},
                             {{"sp_PARS_SaveCharges_Discount", "@PATIENTTYPE", "varchar", 1},
                              {"sp_PARS_SaveCharges_Discount", "@IDNUM", "varchar", 10},
                              {"sp_PARS_SaveCharges_Discount", "@AMOUNT", "money", 8}});
        });
        const QString procedure = QStringLiteral("BILLING..sp_PARS_SaveCharges_Discount");
        const NamedValues call = serverNamedValues(
            connection.of(procedure), {{"@PATIENTTYPE", "I"}, {"@IDNUM", "1234567890X"}, {"@AMOUNT", 12.5}});
        QCOMPARE(lookUps.size(), 1);
        QCOMPARE(execStatement(procedure, call.names, int(call.values.size())),
                 QString("EXEC BILLING..sp_PARS_SaveCharges_Discount @PATIENTTYPE = ?, @IDNUM = ?, @AMOUNT = ?"));
        QCOMPARE(call.values, (QVariantList{"I", "1234567890", 12.5}));
    }

    void aNamedCallSendsTheDeclaredNamesInOrderWithTextsCut() {
        const ProcedureDef def = serverProcedure("Drug_AddStockCard", serverParameterRows());
        const NamedValues call = serverNamedValues(def, {{"@FLTAMOUNT", 12.5},
                                                         {"strRemark", QString(150, 'r')},
                                                         {"@strItemID", "100001-LONGER-THAN-FIFTEEN"},
                                                         {"@strMemo", QString(900, 'm')},
                                                         {"@Unknown", 1}});
        QCOMPARE(call.names, (QStringList{"@strItemID", "@strRemark", "@strMemo", "@fltAmount"}));
        QCOMPARE(call.values[0].toString(), QString("100001-LONGER-T"));
        QCOMPARE(call.values[1].toString(), QString(100, 'r'));
        QCOMPARE(call.values[2].toString().size(), 900);
        QCOMPARE(call.values[3].toDouble(), 12.5);
    }

    // A value reaches the server one way, given by position or by name.
    void eachValueIsSentAsItsParameterTakesIt_data() {
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QVariant>("given");
        QTest::addColumn<QVariant>("sent");
        const QDateTime fiveAfterTen(QDate(2026, 12, 13), QTime(10, 5));
        QTest::newRow("a date as the windows' text")
            << "@TransDate" << QVariant("12/13/2026 10:05:00") << QVariant(fiveAfterTen);
        QTest::newRow("a date as stored") << "@TransDate" << QVariant("2026-12-13 10:05:00") << QVariant(fiveAfterTen);
        QTest::newRow("a day as the windows' text")
            << "@TransDate" << QVariant("12/13/2026") << QVariant(QDateTime(QDate(2026, 12, 13), QTime(0, 0)));
        QTest::newRow("a day") << "@TransDate" << QVariant(QDate(2026, 12, 13)) << QVariant(QDate(2026, 12, 13));
        QTest::newRow("a time") << "@TransDate" << QVariant(fiveAfterTen) << QVariant(fiveAfterTen);
        QTest::newRow("no date") << "@TransDate" << QVariant(QString("")) << QVariant(QString(""));
        QTest::newRow("a text that reads as a date")
            << "@strRemark" << QVariant("12/13/2026 10:05:00") << QVariant(QString("12/13/2026 10:05:00"));
        QTest::newRow("a day to a text") << "@strRemark" << QVariant(QDate(2026, 12, 13))
                                         << QVariant(QString("12/13/2026"));
        QTest::newRow("a time to a text")
            << "@strRemark" << QVariant(fiveAfterTen) << QVariant(QString("12/13/2026 10:05:00"));
        QTest::newRow("a text cut to its size")
            << "@strItemID" << QVariant("100001-LONGER-THAN-FIFTEEN") << QVariant(QString("100001-LONGER-T"));
        QTest::newRow("a number") << "@fltAmount" << QVariant(12.5) << QVariant(12.5);
    }
    void eachValueIsSentAsItsParameterTakesIt() {
        QFETCH(QString, parameter);
        QFETCH(QVariant, given);
        QFETCH(QVariant, sent);
        const ProcedureDef def = serverProcedure("Drug_AddStockCard", serverParameterRows());
        const int position = def.indexOf(parameter);
        QVariantList byPosition(position + 1);
        byPosition[position] = given;
        QCOMPARE(serverPositionalValues(def, byPosition).value(position), sent);
        QCOMPARE(serverNamedValues(def, {{parameter, given}}).values, QVariantList{sent});
    }

    // Values beyond the list are the server's to refuse: they go as given.
    void valuesBeyondTheListGoAsGiven() {
        const ProcedureDef def = serverProcedure("Pharma_GetShift", Recordset({"name", "type_name", "max_length"}, {}));
        QCOMPARE(serverPositionalValues(def, {"12/13/2026", 3}), (QVariantList{"12/13/2026", 3}));
    }

    // An embedded procedure runs on the server's side: its call is one statement, and its database's
    // catalogue one more, asked once per connection.
    void aProcedureCallCountsAsOneStatement() {
        test::Fixture f;
        const Database::SettingUp testRows(f.db());
        const qint64 before = f.db().statementCount();
        f.db().callNamed("sp_Inv_SaveUserLog", {{"@UserID", "1001"}, {"@Remarks", "in"}, {"@Module", "Pharmacy"}});
        QCOMPARE(f.db().statementCount() - before, 2);
        f.db().call("SP_INV_SAVEUSERLOG", {"1001", "out", "Pharmacy"});
        f.db().open("SELECT count(*) FROM tbInvUserLog");
        f.db().execute("DELETE FROM tbInvUserLog");
        QCOMPARE(f.db().statementCount() - before, 5);
        f.db().call("Pharma_GetShift");
        QCOMPARE(f.db().statementCount() - before, 6);
        f.db().call("Build_File..sp_Build_GetExecutivePackage", {"2026000201"});
        f.db().call("Build_File..sp_Build_GetExecutivePackage", {"2026000201"});
        QCOMPARE(f.db().statementCount() - before, 9);
    }

    void aLookUpIsReadOncePerStep() {
        test::Fixture f;
        f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('9', 1)");
        const QString sql = "SELECT KeyValue FROM tbPharmaSwitch WHERE IDKey = CAST(? AS VARCHAR(255))";
        const qint64 before = f.db().statementCount();
        {
            ReadOnce step(f.db());
            QCOMPARE(f.db().openOnce(sql, {"9"}).value(0).toInt(), 1);
            f.exec("UPDATE tbPharmaSwitch SET KeyValue = 0 WHERE IDKey = '9'");
            {
                ReadOnce inner(f.db());
                QCOMPARE(f.db().openOnce(sql, {"9"}).value(0).toInt(), 1);
            }
            QCOMPARE(f.db().openOnce(sql, {"9"}).value(0).toInt(), 1);
            QVERIFY(f.db().openOnce(sql, {"10"}).eof());
        }
        QCOMPARE(f.db().statementCount() - before, 3);
        QCOMPARE(f.db().openOnce(sql, {"9"}).value(0).toInt(), 0);
        QCOMPARE(f.db().openOnce(sql, {"9"}).value(0).toInt(), 0);
        QCOMPARE(f.db().statementCount() - before, 5);
    }

    void aNullValueIsAnotherLookUpThanAnEmptyText() {
        test::Fixture f;
        f.exec("INSERT INTO tbPharmaSwitch (IDKey, KeyValue) VALUES ('', 1)");
        ReadOnce step(f.db());
        const QString sql = "SELECT count(*) FROM tbPharmaSwitch WHERE IDKey = CAST(? AS VARCHAR(255))";
        QCOMPARE(f.db().openOnce(sql, {QString("")}).value(0).toInt(), 1);
        QCOMPARE(f.db().openOnce(sql, {QVariant()}).value(0).toInt(), 0);
    }

    void anUnknownProcedureIsTheServersError() {
        test::Fixture f;
        QVERIFY_THROWS_EXCEPTION(AppError, f.db().procedure("sp_NoSuchProcedure"));
        QCOMPARE(f.db().procedure("drug_addstockcard").indexOf("@strItemID"), 3);
    }
};

TABLORA_TEST(StatementRoundTrips)
#include "tst_StatementRoundTrips.moc"
