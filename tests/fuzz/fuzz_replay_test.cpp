// Every seed, every kept input and every past finding of each fuzz target runs through its entry in
// the normal build; an input that breaks a check aborts the suite.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "fuzz_entries.h"

namespace fuzzing {
void PrintTo(const Target& target, std::ostream* os) { *os << target.name; }
}  // namespace fuzzing

namespace {

QStringList InputsIn(const QString& folder) {
  QStringList paths;
  const QDir dir(folder);
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
    if (name.startsWith(QLatin1Char('.'))) continue;  // the seed maker's stamp
    paths << dir.filePath(name);
  }
  return paths;
}

int Replay(const fuzzing::Target& target, const QStringList& paths) {
  int replayed = 0;
  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(target.entry(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                           std::size_t(bytes.size())),
              0);
    ++replayed;
  }
  return replayed;
}

class FuzzReplay : public ::testing::TestWithParam<fuzzing::Target> {};

TEST_P(FuzzReplay, SeedsKeptInputsAndPastFindingsRunCleanly) {
  const QString name = QString::fromLatin1(GetParam().name);
  const QStringList seeds = InputsIn(QStringLiteral(SRM_FUZZ_SEED_DIR "/") + name);
  // A target without seeds would fuzz from nothing and replay nothing.
  EXPECT_FALSE(seeds.isEmpty()) << "no seeds for " << GetParam().name;
  Replay(GetParam(), seeds);
  Replay(GetParam(), InputsIn(QStringLiteral(SRM_FUZZ_KEPT_DIR "/") + name));
  Replay(GetParam(), InputsIn(QStringLiteral(SRM_FUZZ_CRASH_DIR "/") + name));
}

TEST_P(FuzzReplay, EmptyAndTinyInputsRunCleanly) {
  const std::uint8_t bytes[] = {0xFF, 0x81, 0x00};
  for (std::size_t size = 0; size <= sizeof bytes; ++size) {
    EXPECT_EQ(GetParam().entry(bytes, size), 0);
  }
}

// The inputs the fuzzers once found worth keeping stay beside the targets, not among the samples.
TEST(KeptFuzzInputs, TicketPluginInputsAreFoundBesideTheTargets) {
  EXPECT_GE(InputsIn(QStringLiteral(SRM_FUZZ_KEPT_DIR "/ticket_plugin")).size(), 80);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(fuzzing::kTargets),
                         [](const ::testing::TestParamInfo<fuzzing::Target>& targetInfo) {
                           return std::string(targetInfo.param.name);
                         });

}  // namespace
