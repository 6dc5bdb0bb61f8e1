#include "TranslationCache.h"

#include <QHash>
#include <QMutex>

namespace platform::db {

namespace {

struct Cache {
    QMutex mutex;
    QHash<QString, TranslatedSql> byText[2]; // by engine
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// Texts with their values spliced in are seldom seen twice; the cache starts
// afresh rather than grow without end.
constexpr qsizetype kMostTranslations = 2000;

} // namespace

TranslatedSql CachedTranslation(const QString& sql, Engine engine) {
    Cache& cache = TheCache();
    auto& texts = cache.byText[engine == Engine::Postgres ? 1 : 0];
    {
        const QMutexLocker lock(&cache.mutex);
        if (const auto it = texts.constFind(sql); it != texts.constEnd())
            return it.value();
    }
    TranslatedSql translated = TranslateSql(sql, engine);
    const QMutexLocker lock(&cache.mutex);
    if (texts.size() >= kMostTranslations)
        texts.clear();
    texts.insert(sql, translated);
    return translated;
}

} // namespace platform::db
