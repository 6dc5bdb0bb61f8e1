/*
 * Draws one pie slice per stored row and labels it with its share of the rows' total. The rows,
 * number format and point size are kept as state, and changing them rebuilds the whole series, so
 * setters may come in whatever order. The title belongs to the chart, not the series, and so
 * survives a rebuild. Printing goes through the same rendering as other painters.
 */
#include "PieChart.h"

#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QVBoxLayout>

namespace platform::chart {

PieChart::PieChart(QWidget* parent) : QWidget(parent), mView(new QChartView(this)) {
    setObjectName(QStringLiteral("msChartRpt"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mView);
    mView->setRenderHint(QPainter::Antialiasing);
    mView->chart()->legend()->setAlignment(Qt::AlignRight);
}

PieChart::~PieChart() = default;

void PieChart::SetColumnLabel(const QString& label) {
    mColumnLabel = label;
    mView->chart()->setTitle(label);
}

QString PieChart::ColumnLabel() const { return mColumnLabel; }

void PieChart::SetRows(std::vector<PieRow> rows) {
    mRows = std::move(rows);
    Rebuild();
}

void PieChart::SetLabelFormat(const QString& format, int pointSize) {
    mFormat = format;
    mPointSize = pointSize;
    Rebuild();
}

// The format's decimals: the digits after the point, "0.00%" two.
QString PieChart::FormatShare(double share) const {
    // With "0.00%" the point is at index 1 and two zeros follow, so a share of 0.375 becomes 37.5
    // and reads "37.50%". Counting stops at the first character other than 0; without a point no
    // decimals are shown.
    const int point = mFormat.indexOf(QLatin1Char('.'));
    int decimals = 0;
    if (point >= 0)
        while (point + 1 + decimals < mFormat.size() && mFormat.at(point + 1 + decimals) == QLatin1Char('0'))
            ++decimals;
    const bool percent = mFormat.endsWith(QLatin1Char('%'));
    const double shown = percent ? share * 100.0 : share;
    return QString::number(shown, 'f', decimals) + (percent ? QStringLiteral("%") : QString());
}

QStringList PieChart::DataLabels() const {
    double total = 0;
    for (const PieRow& row : mRows)
        total += row.value;
    QStringList labels;
    // A total of 0 gives every row a zero share instead of dividing by it.
    for (const PieRow& row : mRows)
        labels << FormatShare(total != 0 ? row.value / total : 0.0);
    return labels;
}

void PieChart::Rebuild() {
    QChart* chart = mView->chart();
    // The chart deletes the series it owns here, so no slice pointer may be kept across a rebuild.
    chart->removeAllSeries();
    if (mRows.empty())
        return;
    auto* series = new QPieSeries(); // owned by the chart once added
    const QStringList labels = DataLabels();
    QFont font;
    font.setPointSize(mPointSize);
    for (size_t i = 0; i < mRows.size(); ++i) {
        QPieSlice* slice = series->append(mRows[i].label, mRows[i].value);
        slice->setLabel(labels.at(int(i)));
        slice->setLabelFont(font);
        slice->setLabelVisible(true);
        slice->setLabelPosition(QPieSlice::LabelOutside);
    }
    chart->addSeries(series);
    // The legend names the rows; the slices show their shares.
    const auto markers = chart->legend()->markers(series);
    // Markers exist only once the series is in the chart, and they start with the slices' share
    // texts, hence this late relabelling.
    for (int i = 0; i < markers.size() && i < int(mRows.size()); ++i)
        markers.at(i)->setLabel(mRows[size_t(i)].label);
}

void PieChart::Render(QPainter& painter, const QRectF& target) {
    mView->chart()->resize(target.size());
    mView->render(&painter, target);
}

bool PieChart::Print(QPrinter& printer) {
    QPainter painter;
    // Painting cannot start on a printer that is not ready; nothing is drawn then.
    if (!painter.begin(&printer))
        return false;
    Render(painter, painter.viewport());
    return painter.end();
}

} // namespace platform::chart
