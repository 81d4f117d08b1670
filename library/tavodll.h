/* The recogniser-library operations: the one interface through which a host
 * drives a compiler, in process or across a library boundary. Handles are
 * opaque and bound to the thread that created them: an operation handed a
 * handle that is not the calling thread's current object of its kind does
 * nothing (a getter leaves the buffer as it was). Everything crosses as C
 * types. No C++ exception crosses: what the engine raises is reported in
 * `failure` (which may be NULL), and the host raises it again on its side.
 * A text result goes into `buffer`: at most `maxLen` bytes and a terminating
 * zero, so the buffer holds maxLen + 1 bytes. Booleans are 0 or 1. */
#ifndef TAVO_LIBRARY_TAVODLL_H
#define TAVO_LIBRARY_TAVODLL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TavoCallBackProcs *HCallBackProcs; /* NULL is none */
typedef struct TavoCompiler *HCompiler;
typedef struct TavoExeCode *HExeCode;

/* A handler whose code is NULL is not installed. */
typedef struct {
  void (*code)(void *self, int32_t line, int32_t colStart, int32_t colEnd, const char *message);
  void *self;
} TErrorProc;
typedef TErrorProc TWarningProc;
typedef struct {
  void (*code)(void *self);
  void *self;
} TLineProc;
typedef struct {
  uint8_t (*code)(void *self);
  void *self;
} TStepProc;

/* Module text or run input: `read` returns the bytes read, 0 at the end,
 * < 0 on a read error. */
typedef struct {
  int64_t (*read)(void *self, void *buffer, int64_t count);
  void *self;
} TavoStream;

enum {
  TavoNothingRaised = 0,
  TavoSilentAbort = 1,     /* already reported through the callback record */
  TavoAbortWithMessage = 2,
  TavoOtherFailure = 3
};
typedef struct {
  int32_t kind;
  char message[1024];
} TavoFailure;

/* 1 */ HCompiler NewCompiler(HCallBackProcs callBack, TavoFailure *failure);
/* 2 */ HCompiler CreateCompiler(HCallBackProcs callBack, TavoFailure *failure);
/* 3 */ void RunCompiler(HCompiler compiler, HCallBackProcs callBack, const char *fileName, const TavoStream *source,
                         TavoFailure *failure);
/* 4 */ void ReleaseCompiler(HCompiler compiler, TavoFailure *failure);
/* 5 */ void GetNameCompiler(HCompiler compiler, char *buffer, int32_t maxLen, TavoFailure *failure);
/* 6 */ void SetNameCompiler(HCompiler compiler, const char *name, TavoFailure *failure);
/* 7 */ void SaveObjCode(HCompiler compiler, const char *dir, const char *sourceFile, char *buffer, int32_t maxLen,
                         TavoFailure *failure);
/* 8 */ void GetSemanticLibrary(HCompiler compiler, char *buffer, int32_t maxLen, TavoFailure *failure);
/* 9 */ void SetSemanticLibrary(HCompiler compiler, const char *name, TavoFailure *failure);
/* 10 */ void FixupReferences(HCompiler compiler, TavoFailure *failure);
/* 11 */ void LoadObjCode(HCompiler compiler, const char *fileName, int32_t initial, TavoFailure *failure);
/* 12 */ void SaveExeCode(HCompiler compiler, const char *dir, char *buffer, int32_t maxLen, TavoFailure *failure);
/* 13 */ HExeCode LoadExeCode(const char *fileName, int32_t debug, TavoFailure *failure);
/* 14 */ void RunExeCode(HExeCode exeCode, HCallBackProcs callBack, const char *fileName, const TavoStream *input,
                         TavoFailure *failure);
/* 15 */ void ReleaseExeCode(HExeCode exeCode, TavoFailure *failure);
/* 16 */ void GetNameExeCode(HExeCode exeCode, char *buffer, int32_t maxLen, TavoFailure *failure);
/* 17 */ void GetExtensionObjCode(char *buffer, int32_t maxLen);
/* 18 */ void GetExtensionExeCode(char *buffer, int32_t maxLen);
/* 19 */ void GenerateSourceCode(HCompiler compiler, TavoFailure *failure); /* units go to the current directory */
/* 20 */ HCallBackProcs CreateCallBackProcs(TavoFailure *failure);
/* 21 */ void ReleaseCallBackProcs(HCallBackProcs callBack, TavoFailure *failure);
/* 22 */ void SetCallBackProcs(HCallBackProcs callBack, int32_t codeGeneration, TErrorProc errorProc,
                               TWarningProc warningProc, TavoFailure *failure);
/* 23 */ void SetCodeGeneration(HCallBackProcs callBack, int32_t value, TavoFailure *failure);
/* 24 */ void SetErrorProc(HCallBackProcs callBack, TErrorProc handler, TavoFailure *failure);
/* 25 */ void SetWarningProc(HCallBackProcs callBack, TWarningProc handler, TavoFailure *failure);
/* 26: in process only, not exported by a recogniser library. */
void SetLineProc(HCallBackProcs callBack, TLineProc handler, TavoFailure *failure);
/* 27: in process only, not exported by a recogniser library. */
void SetStepProc(HCallBackProcs callBack, TStepProc handler, TavoFailure *failure);
/* 28 to 35: where the calling thread's run stands; meant for a step handler. */
/* 28 */ int32_t GetLineNumber(void);
/* 29 */ int32_t GetColummNumber(void);
/* 30 */ int32_t GetPositionNumber(void);
/* 31 */ int32_t GetInputBuffer(void *buffer, int32_t len);
/* 32 */ void GetStackedState(char *buffer, int32_t maxLen);
/* 33 */ void GetCurrentState(char *buffer, int32_t maxLen);
/* 34 */ void GetCurrentMachine(char *buffer, int32_t maxLen);
/* 35 */ uint8_t GetStackDirection(void);

/* As 19, with the units written into the folder `dir` (the current directory
 * when empty or NULL; a relative folder is taken from it), so that a host
 * need not change its current directory. A host looks it up optionally: a
 * library without it is still a recogniser library. */
/* 36 */ void GenerateSourceCodeTo(HCompiler compiler, const char *dir, TavoFailure *failure);

#ifdef __cplusplus
}
#endif

#endif /* TAVO_LIBRARY_TAVODLL_H */
