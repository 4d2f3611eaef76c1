// The practice sentences: a bank per lesson, each using only the keys taught
// so far, and a bank per character that dwells on it. A letter's sentences
// use only the keys up to the lesson that brings the letter.
#include "tutorial/curriculum.h"

const SentenceSlot LessonSentenceBank[LESSON_COUNT][LESSON_SENTENCE_SLOTS] = {
    // Lesson 1: E R D F U I J K
    {"Duke fired rude jerk", "Duke Jeffrie", "Fred irked Judie"},
    // Lesson 2: + C V M
    {"Eric mimicked Vic", "Derek cured five mice", "Vicki fed Mike diced rice"},
    // Lesson 3: + A S L ;
    {"Jack saved fuel; Jack is a miser", "Sam made a salad; Sal licked a ladle",
     "Lisa sailed a small vessel; Dale fell seasick"},
    // Lesson 4: + T Y G H
    {"Get the sledge; the hill is icy", "Kathy taught the gifted girls a catchy jig",
     "They hiked the high hills at dusk"},
    // Lesson 5: + Q W O P
    {"We took a quick walk up the steep hill", "Polly sewed a quilt; her sister made the pillows"},
    // Lesson 6: + B N , .
    {"Wait, maybe this pink gown would just cover the parquet floor."},
    // Lesson 7: + Z X
    {"The quick brown fox jumps over the lazy dog."},
    // Lesson 8: + :
    {"She said: The five boxing wizards jump quickly."},
};

const int16_t LessonSentenceCounts[LESSON_COUNT] = {3, 3, 3, 3, 2, 1, 1, 1};

// One row per character code from the blank to "~". A code that no screen
// can hold has a placeholder: the character itself.
const SentenceSlot CharSentenceBank[SENTENCE_CODE_COUNT][CHAR_SENTENCE_SLOTS] = {
    {" "}, {"!"}, {"\""}, {"#"}, {"$"}, {"%"}, {"&"}, {"'"},  // 32 to 39
    {"("}, {")"}, {"*"}, {"+"},                                // 40 to 43
    {"There were red, orange, yellow, green, blue and indigo stripes"},  // ,
    {"-"},
    {"Mr. Brown met Dr. Smith at St. Paul. It rained. They left."},    // .
    {"/"},
    {"0"}, {"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}, {"7"}, {"8"}, {"9"},
    {"a: red  b: white  c: green  d: none of these"},  // :
    {"Feared; dreamed; made calm remarks;"},           // ;
    {"<"}, {"="}, {">"}, {"?"}, {"@"},
    {"Andy and Alice ate apples at an August picnic in Austin."},
    {"Bobby Brown bakes brown bread before breakfast."},
    {"Carol can carry cups of cold coffee carefully."},
    {"Dad drove down to Denver during a dusty December."},
    {"Eager Eric eats eight eggs every evening."},
    {"Fred found five fat frogs in a field on Friday."},
    {"Grandma Grace grows green grapes in Georgia."},
    {"Henry hopes Helen has a happy holiday in Hawaii."},
    {"Ivy and Ian invited Irene to Italy in April."},
    {"Jack and Jill jumped for joy in June and July."},
    {"Kate keeps kind kittens and kangaroos in Kansas."},
    {"Lucy likes lemons, limes and large lollipops."},
    {"My mother makes marvellous muffins on Monday mornings."},
    {"Nobody needs nine new neckties in November."},
    {"Otters only open oysters on odd occasions."},
    {"Peter Piper picked a peck of pickled peppers."},
    {"Queen Quinn quickly quieted the quarrelling quartet."},
    {"Rita rarely rides red rockets round Rome."},
    {"Sam sells seven silver spoons every Sunday."},
    {"Tomorrow will be Tuesday, the day before Thanksgiving"},
    {"Uncle Ulf uses an ugly umbrella up in Utah."},
    {"Vera visited Venice and Vienna in a very old van."},
    {"William went west with Wendy on Wednesday."},
    {"Xavier played the xylophone for Xena at Xmas."},
    {"Yesterday young Yolanda yodelled in York."},
    {"Zachary zipped past zebras at the Zurich zoo."},
    {"["}, {"\\"}, {"]"}, {"^"}, {"_"}, {"`"},
    {"Armed aardvarks raided Alaska area", "A realm is a real area"},                       // a
    {"Bobby bought a big blue balloon.", "Brown bears bathe by the babbling brook."},      // b
    {"Cici cured Vic", "Crude Cici mimicked Eric"},                                         // c
    {"Freddie kidded Dirk", "Dude Dirk derided Judie"},                                     // d
    {"Fred freed eerie deer", "Reed Keefe jeered Eddie"},                                   // e
    {"Fifi fed Jeff fried duff", "Jeff Fudd freed Fifi"},                                   // f
    {"Greg giggled at the gag", "Gigi grilled eight eggs"},                                 // g
    {"Hugh hushed the hasty hikers", "Heather hid the hat; he hugged her"},                 // h
    {"Irked kid Dirk fired Rudi", "Fifi kidded Ike"},                                       // i
    {"Judie jeered jerk Jeff", "Jeffrie jerked Jude"},                                      // j
    {"Kirk kidded Kiki", "Duke Kirk irked Erik"},                                           // k
    {"Lila sells lilac lace", "Sal likes a small lilac sail"},                              // l
    {"Mimi mimicked Mum", "Mum mimicked drummer Mike"},                                     // m
    {"Nine nannies knitted ninety new bonnets.", "Nan needs a nap, not another dinner."},   // n
    {"Otto took the hot soup to school", "Good food costs more; so do woolly socks"},       // o
    {"Pop put a plump purple pepper up high", "Papa hopped up the steep stepladder"},       // p
    {"A quick quarrel will quell quite quickly", "They acquiesced quite quickly"},          // q
    {"Rude rider Fred fired Reid", "Derek freed rude rider Rudi"},                          // r
    {"Sis sells sea silks", "Sam saves sacks; Sid sells masks"},                            // s
    {"That tutti frutti tastes great", "Tess tattled that Tate stuttered"},                 // t
    {"Judie rued rude Duke", "Rude Duke Rudi feuded Jude"},                                 // u
    {"Vic revived five mice", "Vivid Vicki revived Dev"},                                   // v
    {"We wish we were wiser", "Wide white waves swept away the old wharf"},                 // w
    {"Max fixed six boxes for the next exhibit.", "The fox and the ox relaxed by the exit."},  // x
    {"Yesterday my sly kitty tried yummy jelly", "Lucy yelled yay; her daddy yelled yes"},  // y
    {"Zebras zigzag across the hazy plaza.", "Buzzing bees zoomed past a frozen pizza."},   // z
    {"{"}, {"|"}, {"}"}, {"~"},
};

// Two for each lower-case letter, one for every other code.
const int16_t CharSentenceCounts[SENTENCE_CODE_COUNT] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // blank to "/"
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // "0" to "?"
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // "@" to "O"
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // "P" to "_"
    1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,  // "`" to "o"
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1,     // "p" to "~"
};
