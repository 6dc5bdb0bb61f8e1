#include "AccountSetFixture.h"

#include "security/PermissionStore.h"
#include "security/RoleGrid.h"
#include "security/UserPermissions.h"

#include <set>

// The rights editor's grid as it stores ticks, and the login's checks as they
// read the stored strings: for every operation column ticked alone, the user
// is granted exactly the operations the editor shows ticked for him, whether
// the rights are his own, a template's he borrows or his permission group's.
namespace tickedrightstests {

namespace {

using securitytest::Engine;

constexpr long kContracts = 1212;     // default string without "S"
constexpr long kUserSettings = 1073;  // "S" at 2 to 7, 9 and 10

struct Holder {
    const char* what;
    long usePermGroup;
    long editedNode;  // the node whose rights are ticked and saved
    long loginID;     // the user who logs in afterwards
    long shownNode;   // the node the editor shows that user's rights on
    bool reachesUser; // whether the ticks become the user's rights
};

const Holder kHolders[] = {
    {"own rights", 0, 3, 3, 3, true},
    {"template borrowed", 0, 5, 4, 4, true},
    {"permission group", 1, 1002, 6, 1002, true},
    // In user mode a group of the user tree lends nothing: its users keep
    // their own rights until the group's are copied to them.
    {"user tree group", 0, 7, 8, 8, false},
};

class TickedRights : public securitytest::AccountSetTest, public ::testing::WithParamInterface<Engine> {
protected:
    void SetUp() override {
        if (GetParam() == Engine::Server)
            QV_SKIP_WITHOUT_PG_SERVER();
        OpenAccountSet(GetParam());
        Exec("Insert Into Sys_Users (ID,Name,ParentID,IsTemp,UserAuthID,PermID) Values (3,'李四',1,0,0,0)");
        Exec("Insert Into Sys_Users (ID,Name,ParentID,IsTemp,UserAuthID,PermID) Values (4,'王五',1,0,5,0)");
        Exec("Insert Into Sys_Users (ID,Name,ParentID,IsTemp,UserAuthID,PermID) Values (5,'模板',1,1,0,0)");
        Exec("Insert Into Sys_Users (ID,Name,ParentID,IsTemp,UserAuthID,PermID) Values (6,'孙七',1,0,0,1002)");
        Exec("Insert Into Sys_Users (ID,Name,ParentID,IsTemp,UserAuthID,PermID) Values (7,'录入员',0,0,0,0)");
        Exec("Insert Into Sys_Users (ID,Name,ParentID,IsTemp,UserAuthID,PermID) Values (8,'周八',7,0,0,0)");
    }

    // The editor's grid for a node, as a click on it loads it; answers the
    // owner under whom the node's rights are stored.
    long Show(long node, security::RoleGridModel& grid) {
        const security::RightsHolder holder = security::ResolveHolder(Db(), node, usePermGroup);
        grid.Clear();
        security::LoadRoleRows(Db(), roleRoots, holder, node, grid);
        return holder.id;
    }

    static int RowOf(const security::RoleGridModel& grid, long command) {
        for (int row = security::RoleGridModel::kFixedRows; row < grid.Rows(); ++row)
            if (grid.RowData(row) && grid.RowData(row)->MsgID == command)
                return row;
        return -1;
    }
};

TEST_P(TickedRights, EachColumnGrantsWhatTheEditorShows) {
    const auto& columns = security::RoleGridColumns();
    for (const Holder& holder : kHolders) {
        for (int col = 0; col < static_cast<int>(columns.size()); ++col) {
            const int ticked = columns[static_cast<size_t>(col)].operation;
            if (ticked == 0)
                continue;
            SCOPED_TRACE(std::string(holder.what) + ", column " + columns[static_cast<size_t>(col)].header.toStdString());
            usePermGroup = holder.usePermGroup;

            // Tick the column alone in two roles and save, as the editor does.
            security::RoleGridModel grid;
            const long owner = Show(holder.editedNode, grid);
            grid.Select(QStringLiteral("unselall"), 0);
            for (const long command : {kContracts, kUserSettings}) {
                const int row = RowOf(grid, command);
                ASSERT_GT(row, 0) << command;
                grid.SetCell(row, col, true);
                grid.AfterEdit(row, col);
            }
            ASSERT_TRUE(security::SaveRights(Db(), owner, grid, {}, holder.usePermGroup));

            // 全选 ticks the whole row; any other column its own operation.
            std::set<long> expected;
            if (holder.reachesUser) {
                if (ticked == 9)
                    expected = {1, 2, 3, 4, 5, 6, 7, 9, 10};
                else
                    expected = {ticked};
            }
            ASSERT_TRUE(Login(holder.loginID, QStringLiteral("用户")));
            security::RoleGridModel shown;
            Show(holder.shownNode, shown);
            for (long operation = 1; operation <= 15; ++operation) {
                EXPECT_EQ(!mdlSystem::IsNoPerm(kContracts, operation), expected.count(operation) == 1)
                    << "合同管理 operation " << operation;
                // Where the role does not apply ("S"), nothing is granted.
                EXPECT_EQ(!mdlSystem::IsNoPerm(kUserSettings, operation), operation == 1 && expected.count(1) == 1)
                    << "用户设置 operation " << operation;
            }
            for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
                const long operation = columns[static_cast<size_t>(c)].operation;
                if (operation == 0)
                    continue;
                for (const long command : {kContracts, kUserSettings})
                    EXPECT_EQ(shown.IsTicked(RowOf(shown, command), c), !mdlSystem::IsNoPerm(command, operation))
                        << command << " shown against granted, operation " << operation;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, TickedRights, ::testing::Values(Engine::File, Engine::Server),
                         securitytest::EngineName);

} // namespace

} // namespace tickedrightstests
