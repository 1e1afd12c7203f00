#include "tool/NearestName.h"

#include <algorithm>
#include <vector>

namespace {

// The optimal string alignment distance: Levenshtein's, with a swap of two
// neighbouring letters counted as one edit, as typing slips make them.
qsizetype Distance(QStringView a, QStringView b)
{
    const qsizetype columns = b.size() + 1;
    std::vector<qsizetype> d(static_cast<size_t>((a.size() + 1) * columns));
    const auto at = [&](qsizetype i, qsizetype j) -> qsizetype& { return d[static_cast<size_t>(i * columns + j)]; };
    for (qsizetype i = 0; i <= a.size(); ++i) at(i, 0) = i;
    for (qsizetype j = 0; j <= b.size(); ++j) at(0, j) = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype changed = a[i - 1] == b[j - 1] ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + changed});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    }
    return at(a.size(), b.size());
}

}  // namespace

std::optional<QString> NearestName(const QString& typed, const QStringList& names)
{
    const qsizetype allowed = std::min<qsizetype>(2, std::max<qsizetype>(1, typed.size() / 3));
    std::optional<QString> nearest;
    qsizetype best = allowed + 1;
    for (const QString& name : names) {
        // One letter is near every other: no guess is better than a wrong one.
        if (name.size() < 2 || typed.size() < 2) continue;
        const qsizetype distance = Distance(typed, name);
        if (distance < best) {
            best = distance;
            nearest = name;
        }
    }
    return nearest;
}

QString DidYouMean(const std::optional<QString>& name)
{
    return name ? QStringLiteral("; did you mean %1?").arg(*name) : QString();
}
