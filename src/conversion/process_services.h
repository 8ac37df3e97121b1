#pragma once

namespace tessarel::conversion {

// What the driver asks of the process that runs it: the program's first call and the orderly end
// that every path of the program finishes with. The process layer implements it, so the driver
// needs to know nothing of how a run starts or ends.
class ProcessServices {
 public:
  virtual ~ProcessServices() = default;

  // A break requested since start-up ends the run here.
  virtual void main_program_start() = 0;
  // Gives everything back; the run then ends with the status returned, this one. Nothing is done
  // after it but returning that status to the top of the program.
  virtual int orderly_end(int status) = 0;
};

}  // namespace tessarel::conversion
