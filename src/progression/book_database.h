// BookDatabase: the books in reading order and the per-skill book tables (content/books.json).
#pragma once

#include <string>
#include <vector>

#include "progression/skill_book_data.h"
#include "state/records.h"

class BookDatabase {
  public:
    std::vector<BookData> Books;
    std::vector<SkillBookData> SkillBooks;

    const SkillBookData* FindSkillBook(const std::string& skillId) const;

    // Reads and checks the file; on a fault keeps what it had and returns a message naming the
    // file, the entry and the field; empty when the file was taken.
    std::string Load(const std::string& file);
};
