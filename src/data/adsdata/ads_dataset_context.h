// What an engine error report asks of the dataset it concerns. The dataset engine's datasets
// implement it; the error classes and CheckEngineResult need nothing else of them, so they
// do not depend on the dataset machinery.
#pragma once

#include <string>

namespace data {

class AdsDataSetContext {
 public:
  virtual ~AdsDataSetContext() = default;

  virtual std::string DatabaseName() const = 0;
  // The resolved database path (folder or dictionary path). May call the engine, and may
  // raise; a report that asks for it while building discards such failures.
  virtual std::string ResolvedDatabasePath() const = 0;
  virtual std::string TableName() const = 0;
};

}  // namespace data
