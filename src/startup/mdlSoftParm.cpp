/*
 * Sets the program's edition identity and loads that edition's profile row into globals.
 * InitSoftID must run first, because InitSoftParm looks the row up by core::gSoftID and does
 * nothing while that is 0. A missing database, query result or row ends the program, while a
 * single unreadable column is passed over.
 */
#include "mdlSoftParm.h"

#include "ProgramEnd.h"
#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/Edition.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/StructureVersions.h"
#include "platform/base/Variant.h"
#include "platform/ui/ActiveUi.h"


namespace startup {

long gSoftGridType = 0;
QString gTableGroup;
QString gTableName;
QString gStrIndex;
QString gStrNavIndex;
QString gRoleStrIndex;
QString gStrGridListIndex;
QString gRptStrIndex;
QString gDftDBMtlFile;
QString gTableColor;
QString gDftCfgFile;
long gColorObjID = 0;
QString gTabPropInfo;
QString gDBIDIndex;
QString gFLowIndex;
QString gCheckList;

// Returns the globals defined above to their start values, gTabPropInfo included; the core::
// values set by InitSoftID are not touched.
void ResetSoftParm() {
    gSoftGridType = gColorObjID = 0;
    for (QString* text : {&gTableGroup, &gTableName, &gStrIndex, &gStrNavIndex, &gRoleStrIndex, &gStrGridListIndex,
                          &gRptStrIndex, &gDftDBMtlFile, &gTableColor, &gDftCfgFile, &gTabPropInfo, &gDBIDIndex,
                          &gFLowIndex, &gCheckList})
        text->clear();
}

} // namespace startup

namespace mdlSoftParm {

namespace {

// The edition's own title; the application title is the brand word followed
// by it.
const char* const kEditionTitle = "合同管理";
const char* const kOwner = "mdlSoftPram";

// A NULL or empty column empties the target, whereas a column whose reading throws leaves the
// former text in place.
void ReadText(platform::db::Recordset& rs, const char* column, QString* target) {
    try {
        const QVariant v = rs.Value(QString::fromLatin1(column));
        *target = platform::IsNullOrEmpty(v) ? QString() : v.toString();
    } catch (...) {
        // A column that cannot be read keeps the global's value.
    }
}

void ReadNumber(platform::db::Recordset& rs, const char* column, long* target) {
    try {
        *target = core::IntegerOf(rs.Value(QString::fromLatin1(column)));
    } catch (...) {
    }
}

// Being noreturn, it lets InitSoftParm use gDbSys and rs right after their checks without an else
// branch. The message is logged first, since EndProgram does not come back.
[[noreturn]] void Fail(const QString& message) {
    mdlFile::WriteErrorLog(kOwner, QStringLiteral("InitSoftParm"), QString(), message);
    startup::EndProgram(1);
}

} // namespace

void InitSoftID() {
    core::gHideBOM = 1;
    core::gShowRelCGPlan = 0;
    core::gSoftBrand = QStringLiteral("沐岚");
    core::gSoftCorp = QStringLiteral("沐岚软件");
    core::gSoftCorpDir = QStringLiteral("沐岚软件");
    core::gSoftCaption = QString::fromUtf8(kEditionTitle);
    core::gSoftID = 4;
    // The title is put together once, here; a Caption read later by InitSoftParm changes
    // gSoftCaption but not this title.
    platform::ui::SetApplicationTitle(core::gSoftBrand + core::gSoftCaption);
}

void InitSoftParm() {
    using namespace startup;
    if (core::gSoftID == 0)
        return;
    const QString soft = QString::number(core::gSoftID);
    if (!core::gDbSys)
        Fail(QStringLiteral("gDbSys 错误数据库访问出错！") + soft);
    auto rs = core::gDbSys->OpenRs(QStringLiteral("select *  From SoftParm where SoftID= ") + soft);
    if (!rs)
        Fail(QStringLiteral("rs 为空 数据库访问出错！") + soft + core::gDbSys->ErrorText());
    if (rs->Eof())
        Fail(QStringLiteral("无法读取软件配置信息"));

    // Replaces the built-in caption from InitSoftID when the row can supply one.
    ReadText(*rs, "Caption", &core::gSoftCaption);
    ReadNumber(*rs, "GridType", &gSoftGridType);
    ReadText(*rs, "TableGroup", &gTableGroup);
    ReadText(*rs, "TableName", &gTableName);
    ReadText(*rs, "StrIndex", &gStrIndex);
    ReadText(*rs, "StrNavIndex", &gStrNavIndex);
    ReadText(*rs, "RoleStrIndex", &gRoleStrIndex);
    ReadText(*rs, "StrGridListIndex", &gStrGridListIndex);
    ReadText(*rs, "RptStrIndex", &gRptStrIndex);
    ReadText(*rs, "DftDBMtlFile", &gDftDBMtlFile);
    ReadText(*rs, "TableColor", &gTableColor);
    ReadText(*rs, "DftCfgFile", &gDftCfgFile);
    ReadNumber(*rs, "ColorObjID", &gColorObjID);
    // A fixed name, not read from the row.
    gTabPropInfo = QStringLiteral("TabPropInfo");
    // The last three columns are read only from structure version 3 on: with gSysVer 2 their
    // globals keep the values they had.
    if (core::gSysVer < 3)
        return;
    ReadText(*rs, "DBIDIndex", &gDBIDIndex);
    ReadText(*rs, "FLowIndex", &gFLowIndex);
    ReadText(*rs, "CheckList", &gCheckList);
}

} // namespace mdlSoftParm
