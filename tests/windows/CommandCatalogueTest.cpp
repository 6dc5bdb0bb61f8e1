// The command names (src/windows/CommandIds.h) against the rows they name:
// the palette catalogue and the menus of data/commands, and the role tree of
// the account-set template the rights editor shows. The header is read as
// text, so every name is checked, including one added later.
#include "security/RoleGrid.h"
#include "support/SourceFolder.h"
#include "windows/CommandIds.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace commandcataloguetests {

namespace {

struct Name {
    QString name;
    long id = 0;
    QString caption; // the first word of the comment
};

QStringList Lines(const QString& relative) {
    QFile file(testsupport::SourcePath(relative));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

// The captions of each id in one table (header row skipped); a caption may
// be empty.
QMap<long, QSet<QString>> Captions(const QString& relative, int idColumn, int captionColumn) {
    QMap<long, QSet<QString>> captions;
    const QStringList lines = Lines(relative);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        if (cells.size() <= std::max(idColumn, captionColumn))
            continue;
        const long id = cells[idColumn].toLong();
        if (id != 0)
            captions[id].insert(cells[captionColumn]);
    }
    return captions;
}

// The enumerators of enum class Command, as written.
std::vector<Name> CommandNames() {
    static const QRegularExpression entry(QStringLiteral(R"(^\s*(\w+)\s*=\s*(\d+),\s*//\s*(\S+))"));
    std::vector<Name> names;
    bool inside = false;
    for (const QString& line : Lines(QStringLiteral("src/windows/CommandIds.h"))) {
        if (line.startsWith(QLatin1String("enum class Command ")))
            inside = true;
        else if (inside && line.startsWith(QLatin1String("};")))
            break;
        const auto match = entry.match(line);
        if (inside && match.hasMatch())
            names.push_back({match.captured(1), match.captured(2).toLong(), match.captured(3)});
    }
    return names;
}

class CommandCatalogue : public ::testing::Test {
protected:
    const QMap<long, QSet<QString>> palette = Captions(QStringLiteral("data/commands/catalogue.tsv"), 3, 4);
    const QMap<long, QSet<QString>> menus = Captions(QStringLiteral("data/commands/menus.tsv"), 2, 3);
    const QMap<long, QSet<QString>> roles = Captions(QStringLiteral("data/qvtmp/rows/Sys_Roles.tsv"), 2, 3);
    const std::vector<Name> names = CommandNames();

    QSet<QString> CaptionsOf(long id) const {
        return palette.value(id) + menus.value(id) + roles.value(id) - QSet<QString>{QString()};
    }
};

} // namespace

TEST_F(CommandCatalogue, TablesAndHeaderAreRead) {
    EXPECT_GT(palette.size(), 150);
    EXPECT_GT(menus.size(), 50);
    EXPECT_GT(roles.size(), 50);
    EXPECT_GT(names.size(), 200u) << "the header's enumerators no longer read as `Name = id, // caption`";
}

// Each name stands for a row whose caption its comment gives. A palette row
// without a caption takes the role tree's name for the id; only when nothing
// names the id does the comment say "" (and then the row must be nameless).
TEST_F(CommandCatalogue, EveryNameHasItsRow) {
    for (const Name& n : names) {
        if (n.id == 0)
            continue;
        const QSet<QString> known = CaptionsOf(n.id);
        if (n.caption == QLatin1String("\"\"")) {
            EXPECT_TRUE(palette.value(n.id).contains(QString())) << qPrintable(n.name) << ": no nameless palette row";
            EXPECT_TRUE(known.isEmpty()) << qPrintable(n.name) << ": named elsewhere as "
                                         << qPrintable(QStringList(known.values()).join(QLatin1Char(',')));
        } else {
            EXPECT_TRUE(known.contains(n.caption))
                << qPrintable(n.name) << " = " << n.id << " says " << qPrintable(n.caption) << ", the rows say "
                << qPrintable(QStringList(known.values()).join(QLatin1Char(',')));
        }
    }
}

// The palette is the list of every command a user can place: each has a name.
TEST_F(CommandCatalogue, EveryPaletteCommandHasAName) {
    QSet<long> named;
    for (const Name& n : names)
        named.insert(n.id);
    for (auto it = palette.cbegin(); it != palette.cend(); ++it)
        EXPECT_TRUE(named.contains(it.key())) << it.key() << " " << qPrintable(QStringList(it->values()).join(','));
}

// The operations are the columns of the rights editor, by their headers.
TEST(RecordOperations, AreTheRightsEditorsColumns) {
    using shell::RecordOperation;
    const struct {
        RecordOperation operation;
        const char* header;
    } cases[] = {
        {RecordOperation::Browse, "浏览"}, {RecordOperation::Add, "新增"},     {RecordOperation::Edit, "修改"},
        {RecordOperation::Delete, "删除"}, {RecordOperation::Audit, "审核"},   {RecordOperation::Execute, "执行"},
        {RecordOperation::Print, "打印"},  {RecordOperation::Strict, "严管"},
    };
    for (const auto& c : cases) {
        const QString header = QString::fromUtf8(c.header);
        int operation = -1;
        for (const auto& column : security::RoleGridColumns())
            if (column.header == header)
                operation = column.operation;
        EXPECT_EQ(operation, shell::Code(c.operation)) << c.header;
    }
}

} // namespace commandcataloguetests
