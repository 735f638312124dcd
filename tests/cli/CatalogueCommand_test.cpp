// Runs the built airwright-cli (path in AW_CLI) with its "catalogue" subcommands.

#include "support/CliRunner.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

namespace aw {
namespace {

class CatalogueCommandTest : public ::testing::Test
{
protected:
  using Run = test::CliRun;
  Run Cli(const std::string& args) { return test::RunCli(v_dir.Path(), args); }

  test::TempDir v_dir;
};

TEST_F(CatalogueCommandTest, InfoDescribesTheEmbeddedCatalogue)
{
  const Run run = Cli("catalogue info --json");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto info = nlohmann::json::parse(run.out);
  EXPECT_EQ(info["version"], "14.3");
  EXPECT_EQ(info["referenceVersion"], "1.4.3");
  EXPECT_EQ(info["versionMatches"], true);
  EXPECT_EQ(info["tables"].size(), 23u) << "every stored table";
  EXPECT_EQ(info["tables"]["Tbl_DdbVersionInfo"], 1);
  EXPECT_EQ(info["dataVersion"], "Demo 2025.1");
  // The demonstration catalogue: nine Brisa, three Dorsa and three Pelmar-MF units.
  EXPECT_EQ(info["tables"]["Tbl_Brisa"], 15);
  ASSERT_EQ(info["families"].size(), 3u);
  const std::pair<const char*, std::size_t> families[] = {{"Brisa", 9}, {"Dorsa", 3}, {"Pelmar-MF", 3}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(info["families"][i]["family"], families[i].first);
    EXPECT_EQ(info["families"][i]["units"].size(), families[i].second);
  }
  EXPECT_EQ(info["families"][0]["units"][0],
            nlohmann::json::parse(R"({"name": "Brisa 250", "minAirflow_m3h": 90.0, "maxAirflow_m3h": 250.0})"));

  const Run text = Cli("catalogue info");
  ASSERT_EQ(text.exitCode, 0) << text.err;
  EXPECT_NE(text.out.find("structure version 14.3"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Pelmar-MF 2000"), std::string::npos) << text.out;
}

TEST_F(CatalogueCommandTest, InfoListsTheUnitsOfEachFamilyWithTheirAirflowRange)
{
  const Run run = Cli("--catalogue '" + std::string(AW_TEST_DATA_DIR) + "/catalogue_sample.edi' catalogue info --json");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto info = nlohmann::json::parse(run.out);
  EXPECT_EQ(info["dataVersion"], "R2024.1");
  EXPECT_EQ(info["tables"]["Tbl_Brisa"], 4);
  ASSERT_EQ(info["families"].size(), 3u);
  EXPECT_EQ(info["families"][0]["family"], "Brisa");
  EXPECT_EQ(info["families"][0]["code"], 0);
  EXPECT_EQ(info["families"][0]["units"],
            nlohmann::json::parse(R"([{"name": "BR-500", "minAirflow_m3h": 200.0, "maxAirflow_m3h": 500.0},
                                      {"name": "BR-800", "minAirflow_m3h": 300.0, "maxAirflow_m3h": 800.0}])"));
  EXPECT_EQ(info["families"][1]["family"], "Dorsa");
  EXPECT_EQ(info["families"][2]["family"], "Pelmar-MF");
  EXPECT_EQ(info["families"][2]["units"][0]["maxAirflow_m3h"], 1000.0);
}

TEST_F(CatalogueCommandTest, AnUnreadableCatalogueOrAMissingSubcommandFails)
{
  test::WriteFileBytes(v_dir / "bad.edi", "EDI099\r\n0\r\n0\r\n");
  const Run bad = Cli("--catalogue '" + (v_dir / "bad.edi").string() + "' catalogue info");
  EXPECT_NE(bad.exitCode, 0);
  EXPECT_NE(bad.err.find("bad.edi: line 1, byte 7: the signature"), std::string::npos) << bad.err;
  EXPECT_NE(Cli("catalogue").exitCode, 0);
  EXPECT_NE(Cli("--catalogue '" + (v_dir / "missing.edi").string() + "' catalogue info").exitCode, 0);
}

TEST_F(CatalogueCommandTest, CheckReportsWhereACatalogueIsDamaged)
{
  const std::string sample = std::string(AW_TEST_DATA_DIR) + "/catalogue_sample.edi";
  const Run good = Cli("catalogue check " + test::Quoted(sample));
  EXPECT_EQ(good.exitCode, 0) << good.err;
  EXPECT_NE(good.out.find("objects, structure version matches"), std::string::npos) << good.out;

  const std::string text = test::ReadFileBytes(sample);
  test::WriteFileBytes(v_dir / "cut.edi", text.substr(0, text.size() / 2));
  const Run cut = Cli("catalogue check " + test::Quoted(v_dir / "cut.edi"));
  EXPECT_NE(cut.exitCode, 0);
  EXPECT_NE(cut.err.find("cut.edi: line "), std::string::npos) << "the error says where: " << cut.err;

  // What the normal read would leave out or read as zeros is an error for check, named.
  const auto replaced = [&](std::string from, const std::string& to) {
    std::string damaged = text;
    damaged.replace(damaged.find(from), from.size(), to);
    return damaged;
  };
  const struct
  {
    const char* what;
    std::string text, expected;
  } damaged[] = {
    // The first speed of unit 1 belongs to a unit that does not exist.
    {"dangling", replaced("34dB 2 148 2 1 2 144 2 1 ", "34dB 2 148 2 1 2 144 2 99 "), "Tbl_BrisaSpeed id 1"},
    // One damaged byte of a compressed catalogue renames a column of every fan curve.
    {"renamed", replaced("5 6 POL_A0 4\r\n5 8 POL_Type 2\r\n5 11 POL_Select2 4\r\n5 6 POL_A5 4\r\n5 6 POL_A1 4\r\n5 15 POL_ArgumentLow 4\r\n5 16 POL_ArgumentHigh 4\r\n5 11 VSP_Current",
                         "5 6 POc_A0 4\r\n5 8 POL_Type 2\r\n5 11 POL_Select2 4\r\n5 6 POL_A5 4\r\n5 6 POL_A1 4\r\n5 15 POL_ArgumentLow 4\r\n5 16 POL_ArgumentHigh 4\r\n5 11 VSP_Current"),
     "the table Tbl_BrisaSpeed has no column POL_A0"},
    // A fan curve of zeros: no airflow meets any pressure.
    {"zero", replaced("2 1 4 0 4 2 4 0 4 0 4 0 4 0 4 150 2 0 4 120 4 0 4 -0.1 ",
                      "2 1 4 0 4 2 4 0 4 0 4 0 4 0 4 0 2 0 4 120 4 0 4 0 "),
     "the unit BR-500 (Brisa) has a fan speed whose curve is zero"},
  };
  for (const auto& c : damaged) {
    const std::filesystem::path file = v_dir / (std::string(c.what) + ".edi");
    test::WriteFileBytes(file, c.text);
    const Run strict = Cli("catalogue check " + test::Quoted(file));
    EXPECT_NE(strict.exitCode, 0) << c.what << ": " << strict.out;
    EXPECT_NE(strict.err.find(c.expected), std::string::npos) << c.what << ": " << strict.err;
  }
}

TEST_F(CatalogueCommandTest, ConvertWritesTheSameCatalogueCompressedOrPlain)
{
  const std::string sample = std::string(AW_TEST_DATA_DIR) + "/catalogue_sample.edi";
  ASSERT_EQ(Cli("catalogue convert --compress " + test::Quoted(sample) + " " + test::Quoted(v_dir / "packed.edi")).exitCode, 0);
  EXPECT_EQ(test::ReadFileBytes(v_dir / "packed.edi").substr(0, 3), "Q7R");
  ASSERT_EQ(Cli("catalogue convert " + test::Quoted(v_dir / "packed.edi") + " " + test::Quoted(v_dir / "plain.edi")).exitCode, 0);
  const Run original = Cli("--catalogue " + test::Quoted(sample) + " catalogue info --json");
  const Run converted = Cli("--catalogue " + test::Quoted(v_dir / "plain.edi") + " catalogue info --json");
  ASSERT_EQ(converted.exitCode, 0) << converted.err;
  EXPECT_EQ(converted.out, original.out);
  EXPECT_EQ(test::ReadFileBytes(v_dir / "plain.edi").substr(0, 8), "EDI100\r\n");
}

} // namespace
} // namespace aw
