// One program runs every benchmark, named by its first argument:
//
//   qv_bench <benchmark> [Google Benchmark options]
//   qv_bench --list      the benchmarks' names, one a line, in the order they run
//
// Each benchmark keeps its own main (its Run), which makes its tables and
// application object and prints its ratios; they share one program only so
// that they compile together.
#include <cstdio>
#include <cstring>

namespace bench_recordset { int Run(int argc, char** argv); }
namespace bench_grid_load { int Run(int argc, char** argv); }
namespace bench_gridex_load { int Run(int argc, char** argv); }
namespace bench_list_first_page { int Run(int argc, char** argv); }
namespace bench_goods_grid_load { int Run(int argc, char** argv); }
namespace bench_bill_post { int Run(int argc, char** argv); }
namespace bench_equip_rent { int Run(int argc, char** argv); }
namespace bench_exchange { int Run(int argc, char** argv); }
namespace bench_report_fill { int Run(int argc, char** argv); }
namespace bench_report_page { int Run(int argc, char** argv); }
namespace bench_stock_statistics { int Run(int argc, char** argv); }
namespace bench_equip_stats { int Run(int argc, char** argv); }
namespace bench_salary_period { int Run(int argc, char** argv); }
namespace bench_goods_library { int Run(int argc, char** argv); }

namespace {

struct Benchmark {
    const char* name;
    int (*run)(int argc, char** argv);
};

constexpr Benchmark kBenchmarks[] = {
    {"recordset", bench_recordset::Run},
    {"grid_load", bench_grid_load::Run},
    {"gridex_load", bench_gridex_load::Run},
    {"list_first_page", bench_list_first_page::Run},
    {"goods_grid_load", bench_goods_grid_load::Run},
    {"bill_post", bench_bill_post::Run},
    {"equip_rent", bench_equip_rent::Run},
    {"exchange", bench_exchange::Run},
    {"report_fill", bench_report_fill::Run},
    {"report_page", bench_report_page::Run},
    {"stock_statistics", bench_stock_statistics::Run},
    {"equip_stats", bench_equip_stats::Run},
    {"salary_period", bench_salary_period::Run},
    {"goods_library", bench_goods_library::Run},
};

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const Benchmark& benchmark : kBenchmarks)
            std::printf("%s\n", benchmark.name);
        return 0;
    }
    if (argc >= 2) {
        for (const Benchmark& benchmark : kBenchmarks) {
            if (std::strcmp(argv[1], benchmark.name) == 0) {
                // The benchmark sees the program's name first and its own options after it.
                argv[1] = argv[0];
                return benchmark.run(argc - 1, argv + 1);
            }
        }
    }
    std::fprintf(stderr, "usage: qv_bench <benchmark> [options]\nbenchmarks:");
    for (const Benchmark& benchmark : kBenchmarks)
        std::fprintf(stderr, " %s", benchmark.name);
    std::fprintf(stderr, "\n");
    return 2;
}
