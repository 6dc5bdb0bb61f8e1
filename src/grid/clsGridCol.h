#pragma once
#include <QString>

// One column of a grid type: a plain record filled from its GridDisp row.
// `name`, `OrderNo` and `FlagC` are carried for readers but no loader fills them.
class clsGridCol {
public:
    QString Key;     // the query-result field the column shows
    QString name;
    QString Caption; // header text
    int Width = 0;   // twips
    int DataType = 0;  // 0 automatic, 5 number, 7 date, 8 text, 11 yes/no
    int Alignment = 0; // 1 left, 4 centre, 7 right
    QString Format;
    bool Hidden = false;
    int OrderNo = 0;
    int SqlNo = 0;   // position in the type's default sort; above 0 takes part
    int SQLFlag = 0; // 1: offered as a query condition
    int FlagC = 0;
};
