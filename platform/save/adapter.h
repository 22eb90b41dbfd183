#pragma once
// The type adapters through which the game's records go into the save store (save_store.h).

#include "platform/save/save_record.h"

namespace engine {

/// Common base so adapters of different types share one registry.
class AdapterBase {
 public:
  virtual ~AdapterBase() = default;
};

/// Writes and reads one record type. Write builds the record; Read walks the stored
/// properties by name into an existing object and skips names it does not know, so a record
/// written by a newer build still loads. Read may throw on a value of the wrong type (a read of
/// the JSON form): the store catches it, logs it and keeps what was read so far.
template <class T>
class Adapter : public AdapterBase {
 public:
  using Type = T;
  virtual SaveRecord Write(const T& value) const = 0;
  virtual void Read(const SaveRecord& record, T& value) const = 0;
};

}  // namespace engine
