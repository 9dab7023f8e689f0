-- Series (years) of a course.
CREATE TABLE zorva_acad.serie (
    id_serie   NUMBER(10) NOT NULL PRIMARY KEY,
    id_curso   NUMBER(10),
    descricao  VARCHAR2(60)
);
