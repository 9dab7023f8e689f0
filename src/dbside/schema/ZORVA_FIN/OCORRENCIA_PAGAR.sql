-- Kinds of occurrence of a payable title. COMPLEMENTO 1: the occurrence takes a complement, of the
-- kind TIPO_COMPLEMENTO ("D" a date, "C" a text, "V" none, "N" a number); CAMPO_MODIFICACAO: the
-- title field a text complement proposes ("U" the number, "R" the bank's number, "G" none) or
-- changes ("A" the abatement); TIPO_MODIFICACAO "A" adds to it; ATUALIZA_TITULO 1: the
-- occurrence changes the title's data in the database.
CREATE TABLE ZORVA_FIN.OCORRENCIA_PAGAR (
    ID_OCORRENCIA_PAGAR  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO            VARCHAR2(60),
    COMPLEMENTO          NUMBER(1),
    TIPO_COMPLEMENTO     VARCHAR2(1),
    CAMPO_MODIFICACAO    VARCHAR2(1),
    TIPO_MODIFICACAO     VARCHAR2(1),
    ATUALIZA_TITULO      NUMBER(1)
);
