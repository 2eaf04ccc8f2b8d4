#pragma once
// A member of a record that a file may leave out, for fields added after files were written:
// the reader leaves the field as it is when the member is missing; the writer always writes it.

template <class T>
struct OptionalMember {
  T& field;
};
