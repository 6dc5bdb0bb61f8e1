#include "AfterSaveCases.h"

#include <QStringList>

#include <initializer_list>

namespace rules::aftersave {

namespace {

// One column carried from the detail row into its owner; `value`, when set,
// turns the row's value into the owner's.
struct CopiedColumn {
    const char* from;
    const char* to;
    QVariant (*value)(const QVariant& rowValue) = nullptr;
};

// An owner that shows facts of its newest detail row: the owner (its ID is
// the call's owner ID) takes the listed columns of the newest row of the
// detail table by a date; an owner left without rows keeps what it has.
struct NewestRowCopy {
    const char* caseName;
    const char* detailTable;
    const char* newestBy;
    const char* ownerTable;
    std::initializer_list<CopiedColumn> columns;
};

// Taken out or in store: an in/out record of any other kind puts the equipment back.
QVariant UseStateOf(const QVariant& ioType) {
    const QString text = ioType.toString();
    return text == QStringLiteral("出库") ? text : QStringLiteral("库存");
}

const NewestRowCopy kNewestRowCopies[] = {
    {"HT_JSGL", "HT_JSGL", "BookinDate", "HTB", {{"CusVal1", "CusVal1"}, {"CusVal2", "CusVal2"}}},
    {"OA_AUTH",
     "OA_AUTH",
     "AuthDate",
     "HTB",
     {{"AuthResult", "AuthResult"}, {"FlowState", "FlowState"}, {"FlowCurStep", "FlowCurStep"}}},
    {"HT_CBG", "HT_CBG", "BGDate", "HTB", {{"BGDate", "BGDate"}}},
    {"HT_GD", "HT_GD", "GDDate", "HTB", {{"GDCode", "GDCode"}, {"GDDate", "GDDate"}}},
    {"EQUIP_IO", "Equip_IO", "JCDate", "EquipMent", {{"ZCIOType", "UseState", &UseStateOf}}},
    // The team and project go by a statement of their own: an equipment
    // table that refuses the first still takes them.
    {"EQUIP_DBGL",
     "EQUIP_DBGL",
     "DBDate",
     "EquipMent",
     {{"NewDepartment", "UseDepartment"}, {"NewBGMan", "BGMan"}, {"NewAddress", "Address"}}},
    {"EQUIP_DBGL", "EQUIP_DBGL", "DBDate", "EquipMent", {{"NewTeam", "UseTeam"}, {"NewProjName", "ProjName"}}},
    {"RS_DDGL", "RS_DDGL", "ddDate", "RS_Employee", {{"NewDepartment", "NewDepartMent"}, {"NewHeadShip", "HeadShip"}}},
    {"RS_DAIO", "RS_DAIO", "JCDate", "RS_DAB", {{"ZCIOType", "ZCIOType"}, {"EmpMan", "JYManL"}, {"JCDate", "JYDate"}}},
    {"CRM_NOTE", "CRM_NOTE", "RelDate", "Pub_Customer", {{"RelDate", "LastRelDate"}}},
    {"CRM_SALEBY", "CRM_SALEBY", "BYDate1", "Crm_SaleSvc", {{"BYDate1", "BYDate1"}}},
    {"CRM_SALEBY2", "CRM_SALEBY2", "BYDate2", "Crm_SaleSvc", {{"BYDate2", "BYDate2"}}},
};

// One statement: the owner takes these columns of the newest row.
void CopyNewestRow(CaseSteps& steps, const AfterSaveCall& call, const NewestRowCopy* copy) {
    steps.Run([&] {
        const auto newest =
            NewestRow(steps, QLatin1String(copy->detailTable), call.objID, QLatin1String(copy->newestBy));
        if (!newest)
            return;
        QStringList assignments;
        QVariantList values;
        for (const CopiedColumn& column : copy->columns) {
            const QVariant value = CopiedValue(*newest, QLatin1String(column.from));
            assignments << QLatin1String(column.to) + QStringLiteral("=?");
            values << (column.value ? column.value(value) : value);
        }
        values << qlonglong(call.objID);
        steps.Exec(QStringLiteral("Update ") + QLatin1String(copy->ownerTable) + QStringLiteral(" Set ") +
                       assignments.join(QStringLiteral(", ")) + QStringLiteral(" Where ID=?"),
                   values);
    });
}

} // namespace

// Each statement of the case stands alone, in the order listed.
void NewestRowCopyCase(CaseSteps& steps, const AfterSaveCall& call) {
    const QString upperTable = call.table.toUpper();
    for (const NewestRowCopy& copy : kNewestRowCopies)
        if (upperTable == QLatin1String(copy.caseName))
            CopyNewestRow(steps, call, &copy);
}

// The contract's approvers: the seven persons of its reviewer row, in order,
// an empty name keeping its place between the bars.
void ReviewersCase(CaseSteps& steps, const AfterSaveCall& call) {
    steps.Run([&] {
        const auto row =
            steps.Rows(QStringLiteral("Select Top 1 * From HT_SCS Where ObjID=? Order By ID"), {qlonglong(call.objID)});
        if (row->Eof())
            return;
        QStringList persons;
        for (int k = 1; k <= 7; ++k)
            persons << RowText(*row, QStringLiteral("EmpMan%1").arg(k));
        steps.Exec(QStringLiteral("Update HTB Set AuthManList=? Where ID=?"),
                   {persons.join(QLatin1Char('|')), qlonglong(call.objID)});
    });
}

// The contract's document list: every document code, by code.
void DocumentListCase(CaseSteps& steps, const AfterSaveCall& call) {
    steps.Run([&] {
        const auto rows = steps.Rows(QStringLiteral("Select ZLCode From HT_ZLZW Where ObjID=? Order By ") +
                                         core::OrderNullsAsFileEngine(QStringLiteral("ZLCode"), false),
                                     {qlonglong(call.objID)});
        if (rows->Eof())
            return;
        QStringList codes;
        for (; !rows->Eof(); rows->MoveNext())
            codes << RowText(*rows, QStringLiteral("ZLCode"));
        steps.Exec(QStringLiteral("Update HTB Set ZLList=? Where ID=?"),
                   {codes.join(QLatin1Char(',')), qlonglong(call.objID)});
    });
}

} // namespace rules::aftersave
