// How the files of this directory write exports: as ordinary functions with named parameters.
//
//   Result Name(Vm&, [Context&,] parameters...)
//
// The parameters come from a0-a3 and then from the IOP stack. An integer result goes to v0 and no
// result gives 0. An export that can make its thread wait sets v0 itself and returns an Outcome.
// One that readies a more urgent thread need not yield: the interpreter sees Vm::reschedule.
#pragma once

#include <initializer_list>
#include <tuple>
#include <type_traits>

#include "runtime/iop/exports/export_table.h"
#include "runtime/iop/vm.h"

namespace ps2host::iop {

class Export {
 public:
  template <typename Result, typename... Parameters>
  Export(i32 index, Result (*function)(Vm&, Parameters...))
      : index_(index),
        handler_([function](Vm& vm, Context& context) { return Invoke(function, vm, context); }) {}

  i32 index() const { return index_; }
  const ExportHandler& handler() const { return handler_; }

 private:
  template <typename Parameter>
  static Parameter Fetch(Vm& vm, Context& context, u32& position) {
    if constexpr (std::is_same_v<Parameter, Context&>) {
      return context;
    } else {
      return static_cast<Parameter>(vm.Argument(context, position++));
    }
  }

  template <typename Result, typename... Parameters>
  static Outcome Invoke(Result (*function)(Vm&, Parameters...), Vm& vm, Context& context) {
    [[maybe_unused]] u32 position = 0;
    // Braces, because they fetch from left to right.
    const std::tuple<Vm&, Parameters...> arguments{vm, Fetch<Parameters>(vm, context, position)...};
    if constexpr (std::is_same_v<Result, Outcome>) {
      return std::apply(function, arguments);
    } else if constexpr (std::is_void_v<Result>) {
      std::apply(function, arguments);
      return Return(context, 0);
    } else {
      return Return(context, std::apply(function, arguments));
    }
  }

  i32 index_;
  ExportHandler handler_;
};

inline void AddLibrary(IopExportTable& table, const char* library,
                       std::initializer_list<Export> exports) {
  for (const Export& entry : exports) table[{library, entry.index()}] = entry.handler();
}

// An export that has nothing to do on the host.
template <i32 kResult>
i32 Answer(Vm&) {
  return kResult;
}

// One for each file.
void AddMemoryExports(IopExportTable& table);
void AddPrintExports(IopExportTable& table);
void AddStringExports(IopExportTable& table);
void AddInterruptExports(IopExportTable& table);
void AddFileExports(IopExportTable& table);
void AddThreadExports(IopExportTable& table);
void AddTimeExports(IopExportTable& table);
void AddSemaphoreExports(IopExportTable& table);
void AddEventFlagExports(IopExportTable& table);
void AddMessageBoxExports(IopExportTable& table);
void AddTimerExports(IopExportTable& table);
void AddSifExports(IopExportTable& table);
void AddCdExports(IopExportTable& table);
void AddLoaderExports(IopExportTable& table);
void AddSoundExports(IopExportTable& table);

}  // namespace ps2host::iop
