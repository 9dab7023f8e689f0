-- Numbers handed out by the CT-e numbering functions, per issuer, series and kind. A number
-- asked for a CT-e id stays that CT-e's until another CT-e is stored with it; the kind of the
-- reservation is what a CT-e stored with that number carries.
CREATE TABLE ZORVA_FIS.CTE_NUMERO_RESERVADO (
    EMITENTE_ID_ENTIDADE  NUMBER(10) NOT NULL,
    SERIE                 NUMBER(3) NOT NULL,
    ESPECIE               VARCHAR2(5) NOT NULL,
    NUMERO_DOCUMENTO      NUMBER(9) NOT NULL,
    ID_CTE                NUMBER(10),
    DATA_RESERVA          DATE,
    PRIMARY KEY (EMITENTE_ID_ENTIDADE, SERIE, ESPECIE, NUMERO_DOCUMENTO)
);
CREATE INDEX ZORVA_FIS.IX_CTE_NUMERO_RESERVADO_CTE ON ZORVA_FIS.CTE_NUMERO_RESERVADO (ID_CTE);
