// The student history file. (Placeholder bodies until students are built.)
#include "students/studentfile.h"

StudentHeader studentHeader;
LessonRecord currentRecord;
int16_t studentOpen;
FileRef StudentFileRef;

void saveStudentHeader(Window*) {}
