-- Transport categories of CT-es and their switches. A manual-document category numbers its
-- CT-es in its own SERIE and ESPECIE; the others in the carrier's series with the kind "CTe".
CREATE TABLE ZORVA_FIS.CATEGORIA_CTE (
    ID_CATEGORIA_CTE               NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO                      VARCHAR2(100),
    ESPECIE                        VARCHAR2(5),
    SERIE                          NUMBER(3),
    SEQUENCIAL_CATEGORIA_PEDIDO    NUMBER(10),
    DOCUMENTO_MANUAL               NUMBER(1),
    -- 1: the CT-es of the category are issued outside this system (cancelled in the database only).
    DOCUMENTO_EMITIDO_FORA_SISTEMA NUMBER(1),
    GERAR_CONTA_CORRENTE_ENTIDADE  NUMBER(1),
    GERAR_CONTAS_RECEBER           NUMBER(1),
    GERAR_CONTAS_PAGAR             NUMBER(1),
    EMPRESA_LOCAL_RECEBER          NUMBER(4),
    SEQUENCIAL_ESPECIE_COMISSAO    NUMBER(10),
    SEQUENCIAL_TIPO_DESPESA        NUMBER(10),
    -- The document model (ZORVA_FIS.MODELO_DOCUMENTO_EFD) the category's CT-es carry.
    ID_MODELO_DOCUMENTO_EFD        NUMBER(10)
);
