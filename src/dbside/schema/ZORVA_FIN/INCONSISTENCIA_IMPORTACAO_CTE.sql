-- Inconsistencies of a CT-e being imported from its XML file, one list per import (ID_TEMP_CTE,
-- the staged CT-e), in the order they were found (SEQUENCIA). TIPO_INCONSISTENCIA "O" is
-- mandatory (the CT-e cannot be saved), "A" a warning.
CREATE TABLE ZORVA_FIN.INCONSISTENCIA_IMPORTACAO_CTE (
    ID_TEMP_CTE          NUMBER(15) NOT NULL,
    SEQUENCIA            NUMBER(5) NOT NULL,
    TABELA               VARCHAR2(60),
    CAMPO                VARCHAR2(60),
    TIPO_INCONSISTENCIA  VARCHAR2(1),
    INCONSISTENCIA       VARCHAR2(250),
    PRIMARY KEY (ID_TEMP_CTE, SEQUENCIA)
);
