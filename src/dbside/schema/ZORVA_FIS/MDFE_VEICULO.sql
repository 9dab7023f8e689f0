-- The vehicles of a manifest: ORDEM 1 is the traction unit, 2 to 4 the trailers. OUTRO_PROPRIETARIO
-- 1 when the vehicle belongs to someone other than the emitter; PROPRIETARIO_TIPO "F" or "J".
CREATE TABLE ZORVA_FIS.MDFE_VEICULO (
    ID_MDFE                 NUMBER(10) NOT NULL,
    ORDEM                   NUMBER(1) NOT NULL,
    CODIGO                  VARCHAR2(10),
    PLACA                   VARCHAR2(7),
    TARA                    NUMBER(6),
    CAPACIDADEKG            NUMBER(6),
    CAPACIDADEM3            NUMBER(3),
    OUTRO_PROPRIETARIO      NUMBER(1),
    PROPRIETARIO_TIPO       VARCHAR2(1),
    PROPRIETARIO_CPF_CNPJ   VARCHAR2(14),
    PROPRIETARIO_RNTC       VARCHAR2(8),
    PROPRIETARIO_NOME       VARCHAR2(60),
    PROPRIETARIO_IE         VARCHAR2(14),
    PROPRIETARIO_UF         VARCHAR2(2),
    TIPO_RODADO             VARCHAR2(2),
    TIPO_CARROCERIA         VARCHAR2(2),
    UF                      VARCHAR2(2),
    PRIMARY KEY (ID_MDFE, ORDEM)
);
