-- Courses of the schools, each run by a company.
CREATE TABLE zorva_acad.curso (
    id_curso        NUMBER(10) NOT NULL PRIMARY KEY,
    descricao       VARCHAR2(60),
    codigo_empresa  NUMBER(4)
);
