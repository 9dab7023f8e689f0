-- Enrolments of the students in a series.
CREATE TABLE zorva_acad.matricula (
    id_matricula  NUMBER(10) NOT NULL PRIMARY KEY,
    id_serie      NUMBER(10),
    ano           NUMBER(4),
    codigo_aluno  NUMBER(10),
    nome_aluno    VARCHAR2(100),
    situacao      VARCHAR2(1)
);
