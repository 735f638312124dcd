// A catalogue text written from objects loads to those same objects: written
// again, the loaded catalogue gives the text back byte for byte (every
// object, every value, every table's maximum id). The program's embedded
// catalogue and a generated catalogue of 1,500 units are the cases, so that
// the reader's fast paths meet every kind of value the program stores.

#include "EngineCatalogue.h"

#include "catalogue/Factory.h"
#include "db/MemDB.h"
#include "foundation/LZSS.h"
#include "foundation/StreamIO.h"

#include <gtest/gtest.h>

#include <string>

namespace aw {
namespace {

// The text of the program's own catalogue, as its builder wrote it.
std::string EmbeddedCatalogueText()
{
  CTResourceStream resource(CTFactory::kLogicalName);
  CTLZSSAutoExpandStream expanded(resource, kLZSSDatabaseSignature);
  CTMemoryStream text;
  text.CopyFrom(expanded);
  return text.Text();
}

// The text loaded into a catalogue engine, then written plain.
std::string LoadedAndWritten(const std::string& szText)
{
  CTFactory factory;
  CTMemDbEngine engine(&factory, CTFactory::kLogicalName, "", true, CTFactory::kDbIx);
  engine.SetLoadOptions({});
  CTMemoryStream in(szText);
  EXPECT_TRUE(engine.LoadFromStream(in)) << engine.LastError();
  CTMemoryStream out;
  engine.WriteToStream(out);
  return out.Text();
}

TEST(CatalogueReadBack, WrittenCataloguesLoadToTheObjectsTheyWereWrittenFrom)
{
  const struct
  {
    const char* name;
    std::string text;
  } cases[] = {
    {"the embedded catalogue", EmbeddedCatalogueText()},
    {"1,500 generated units", test::BuildCatalogue(test::GeneratedUnits(500))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(c.text.size(), 10000u);
    EXPECT_TRUE(LoadedAndWritten(c.text) == c.text);
  }
}

} // namespace
} // namespace aw
