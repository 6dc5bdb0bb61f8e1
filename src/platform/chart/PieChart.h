#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QPainter;
class QPrinter;
class QRectF;

class QChartView;
class QPieSeries;

// A pie of one data column: one slice per data row, labelled by the row's
// label, each slice's data label its share of the whole in a number format
// ("0.00%" shows 37.50%). Drawn on screen and onto any painter, so a printer
// page takes it beside the grid.
namespace platform::chart {

struct PieRow {
    QString label;
    double value = 0;
};

class PieChart : public QWidget {
    Q_OBJECT
public:
    explicit PieChart(QWidget* parent = nullptr);
    ~PieChart() override;

    // The column's label, shown as the chart's title.
    void SetColumnLabel(const QString& label);
    QString ColumnLabel() const;
    // Replaces the rows; an empty list clears the chart.
    void SetRows(std::vector<PieRow> rows);
    const std::vector<PieRow>& Rows() const { return mRows; }
    // The data labels' number format ("0.00%") and point size.
    void SetLabelFormat(const QString& format, int pointSize);
    // The data label of each row, in order, as drawn ("37.50%").
    QStringList DataLabels() const;

    // Draws the chart into the rectangle of the painter's device.
    void Render(QPainter& painter, const QRectF& target);
    // One page on the printer holding the chart; false when the printer
    // cannot be painted on.
    bool Print(QPrinter& printer);

private:
    void Rebuild();
    QString FormatShare(double share) const;

    QChartView* mView;
    std::vector<PieRow> mRows;
    QString mColumnLabel;
    QString mFormat = QStringLiteral("0.00%");
    int mPointSize = 10;
};

} // namespace platform::chart
