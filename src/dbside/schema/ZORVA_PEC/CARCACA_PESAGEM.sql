-- Carcass weighings of a slaughter record: the two halves and the quality.
CREATE TABLE ZORVA_PEC.CARCACA_PESAGEM (
    ID_CARCACA_PESAGEM    NUMBER(10) NOT NULL PRIMARY KEY,
    ID_REGISTRO_ABATE     NUMBER(10),
    PESO1                 NUMBER(15,3),
    PESO2                 NUMBER(15,3),
    ID_QUALIDADE_CARCACA  NUMBER(10)
);
